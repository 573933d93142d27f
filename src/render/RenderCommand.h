#pragma once

#include <string>
#include <vector>

namespace ditmora::render {

// `ditmora render ...`: args are those after "render". Runs with no display and
// no sound device (no QApplication is made). Returns the exit status: 0 when
// the file is complete, 1 when it could not be written, 2 for wrong arguments,
// 130 when interrupted.
int runRenderCommand(const std::vector<std::string>& args);

}  // namespace ditmora::render
