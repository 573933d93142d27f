#pragma once

#include <string>
#include <string_view>

namespace ditmora::render {

// A message as one harmless line for a terminal: line breaks, tabs, escape
// sequences and every other control character (C0, DEL, C1) are shown as
// \n, \t, \e or \xNN, and bytes that are not UTF-8 as \xNN, so a value echoed
// from the command line or a file name can neither break the line nor drive
// the terminal. Printable text, non-Latin scripts included, is kept.
std::string oneLine(std::string_view text);

}  // namespace ditmora::render
