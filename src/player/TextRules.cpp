#include "player/TextRules.h"

namespace ditmora::player {

namespace {

bool isBlankOrControl(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code <= 32 || code == 127;
}

}  // namespace

std::string_view TrimBlanksAndControls(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool TextKeyAllowed(int code)
{
    return code == 8 || (code >= 32 && code <= 34) || code == 36 || (code >= 38 && code <= 41)
        || (code >= 43 && code <= 59) || code == 61 || (code >= 64 && code <= 90)
        || (code >= 97 && code <= 122);
}

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    WordSplitter splitter;
    splitter.feed(line, words);
    splitter.finish(words);
    return words;
}

void WordSplitter::keep(std::string_view piece, std::vector<std::string>& words)
{
    const std::string_view word = TrimBlanksAndControls(piece);
    if (!word.empty())
        words.emplace_back(word);
}

void WordSplitter::feed(std::string_view piece, std::vector<std::string>& words)
{
    std::size_t space = piece.find(' ');
    if (space == std::string_view::npos) {
        open_.append(piece);
        return;
    }
    // The word open from earlier pieces ends at this piece's first space.
    open_.append(piece.substr(0, space));
    keep(open_, words);
    open_.clear();
    std::size_t start = space + 1;
    while ((space = piece.find(' ', start)) != std::string_view::npos) {
        keep(piece.substr(start, space - start), words);
        start = space + 1;
    }
    open_.assign(piece.substr(start));
}

void WordSplitter::finish(std::vector<std::string>& words)
{
    keep(open_, words);
    open_.clear();
}

std::string FileNamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace ditmora::player
