#pragma once

#include "morse/StandardSynth.h"

#include <string>
#include <vector>

namespace ditmora::render {

// `ditmora render ...`: args are those after "render". Runs with no display and
// no sound device (no QApplication is made). Returns the exit status: 0 when
// the file is complete, 1 when it could not be written, 2 for wrong arguments,
// 130 when interrupted.
int runRenderCommand(const std::vector<std::string>& args);

// The Koch course's speeds as the learner left them in the course window (the
// settings file's course section), else the course's defaults: a Koch lesson
// renders at the speeds the course would play it at.
morse::StandardSpeed savedKochSpeed();

}  // namespace ditmora::render
