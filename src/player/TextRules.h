#pragma once

#include <string>
#include <vector>

namespace ditmora::player {

// Whether a typed character code may go into the text box: backspace, space,
// the characters with a Morse code except '?', and the small letters.
bool TextKeyAllowed(int code);

// The words of a line for word-by-word play: split at every space, each piece
// trimmed of leading and trailing blanks and control characters, empty pieces
// dropped.
std::vector<std::string> SplitWords(const std::string& line);

// The text without leading and trailing blanks and control characters.
std::string TrimBlanksAndControls(const std::string& text);

// The file name of a path, without its folder.
std::string FileNamePart(const std::string& path);

}  // namespace ditmora::player
