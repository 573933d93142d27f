#pragma once

#include <string>
#include <string_view>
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
std::string_view TrimBlanksAndControls(std::string_view text);

// The same split for a line that arrives in pieces (a line of megabytes is never
// copied whole): a word cut between two pieces comes out whole, so the words are
// those of SplitWords on the whole line, however the line was cut.
class WordSplitter {
public:
    // Adds the next piece of the line; appends the words it completes.
    void feed(std::string_view piece, std::vector<std::string>& words);
    // The line has ended: appends the word still open, if any.
    void finish(std::vector<std::string>& words);

private:
    void keep(std::string_view piece, std::vector<std::string>& words);

    std::string open_;  // the line's text after its last space so far
};

// The file name of a path, without its folder.
std::string FileNamePart(const std::string& path);

}  // namespace ditmora::player
