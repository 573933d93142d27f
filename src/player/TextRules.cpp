#include "player/TextRules.h"

namespace ditmora::player {

namespace {

bool isBlankOrControl(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code <= 32 || code == 127;
}

}  // namespace

std::string TrimBlanksAndControls(const std::string& text)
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
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t space = line.find(' ', start);
        if (space == std::string::npos)
            space = line.size();
        std::string word = TrimBlanksAndControls(line.substr(start, space - start));
        if (!word.empty())
            words.push_back(std::move(word));
        start = space + 1;
    }
    return words;
}

std::string FileNamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace ditmora::player
