#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ditmora::update {

// The largest version file the program accepts; a longer answer is not a version
// file, and the download that brings it fails.
inline constexpr std::size_t kVersionFileMaxBytes = 4 * 1024;

// The latest release named by a version file: its lines read in order and joined
// with nothing between them, so every line end (LF, CR LF or a lone CR) is dropped
// and every other byte is kept as it is.
std::string joinVersionLines(std::string_view fileBytes);

}  // namespace ditmora::update
