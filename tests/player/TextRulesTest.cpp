#include "player/TextRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace ditmora::player;

namespace {

using Words = std::vector<std::string>;

TEST(TextKeyAllowedTest, AcceptsWhatCanBeSoundedPlusEditingKeys)
{
    for (int code = 'A'; code <= 'Z'; ++code)
        EXPECT_TRUE(TextKeyAllowed(code)) << static_cast<char>(code);
    for (int code = 'a'; code <= 'z'; ++code)
        EXPECT_TRUE(TextKeyAllowed(code)) << static_cast<char>(code);
    for (int code = '0'; code <= '9'; ++code)
        EXPECT_TRUE(TextKeyAllowed(code)) << static_cast<char>(code);
    for (char c : std::string("\b !\"$&'()+,-./:;=@"))
        EXPECT_TRUE(TextKeyAllowed(static_cast<unsigned char>(c))) << "code " << int(c);
}

TEST(TextKeyAllowedTest, RefusesSignsWithoutMorseCodeTheQuestionMarkAndOthers)
{
    for (int code : std::initializer_list<int>{'#', '*', '?', '%', '<', '>', '[', ']', '\\', '^', '_', '`', '{', '|', '}',
             '~', 0, 7, 9, 10, 13, 27, 31, 127, 128, 200, 255})
        EXPECT_FALSE(TextKeyAllowed(code)) << "code " << code;
}

TEST(TextKeyAllowedTest, SetHasExactlyTheListedCodes)
{
    int count = 0;
    for (int code = 0; code < 256; ++code)
        count += TextKeyAllowed(code) ? 1 : 0;
    // backspace, space, 16 signs, 10 digits, 26 capitals, 26 small letters
    EXPECT_EQ(count, 1 + 1 + 16 + 10 + 26 + 26);
}

TEST(SplitWordsTest, SplitsTrimsAndDropsEmptyPieces)
{
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {"UR RST IS 599 599 =", {"UR", "RST", "IS", "599", "599", "="}},
        {"HR RIG RTX IS  FT101 ABT 100W OUT =",
            {"HR", "RIG", "RTX", "IS", "FT101", "ABT", "100W", "OUT", "="}},
        {"  LEADING AND TRAILING  ", {"LEADING", "AND", "TRAILING"}},
        {"ABC\r", {"ABC"}},
        {"TAB\tINSIDE", {"TAB\tINSIDE"}},  // only spaces split; tabs are trimmed at the ends
        {"\tA\t \x7F" "B\x01", {"A", "B"}},
        {"", {}},
        {"     ", {}},
        {"\r", {}},
        {"SINGLE", {"SINGLE"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitWords(c.line), c.words) << "line \"" << c.line << "\"";
}

TEST(SplitWordsTest, KeepsBytesAboveAscii)
{
    // Bytes of UTF-8 text are not control characters and must survive the trim.
    EXPECT_EQ(SplitWords("\xC3\xA8 X"), (Words{"\xC3\xA8", "X"}));
}

TEST(WordSplitterTest, AnyCutOfALineGivesTheWordsOfTheWholeLine)
{
    const char* lines[] = {
        "UR RST IS 599 599 =",
        "HR RIG RTX IS  FT101 ABT 100W OUT =",
        "  LEADING AND TRAILING  ",
        "\tA\t \x7F" "B\x01",
        "\xC3\xA8 X",
        "SINGLE",
        "",
        "   ",
    };
    for (const std::string line : lines) {
        const Words whole = SplitWords(line);
        // Two pieces, cut at every place.
        for (std::size_t cut = 0; cut <= line.size(); ++cut) {
            WordSplitter splitter;
            Words words;
            splitter.feed(std::string_view(line).substr(0, cut), words);
            splitter.feed(std::string_view(line).substr(cut), words);
            splitter.finish(words);
            EXPECT_EQ(words, whole) << "line \"" << line << "\" cut at " << cut;
        }
        // One byte at a time, with empty pieces in between.
        WordSplitter splitter;
        Words words;
        for (char c : line) {
            splitter.feed(std::string_view(&c, 1), words);
            splitter.feed({}, words);
        }
        splitter.finish(words);
        EXPECT_EQ(words, whole) << "line \"" << line << "\" byte by byte";
    }
}

TEST(WordSplitterTest, StartsAfreshAfterEachLine)
{
    WordSplitter splitter;
    Words words;
    splitter.feed("CQ D", words);
    splitter.finish(words);
    splitter.feed("E K", words);
    splitter.finish(words);
    EXPECT_EQ(words, (Words{"CQ", "D", "E", "K"}));
}

TEST(FileNamePartTest, DropsTheFolder)
{
    EXPECT_EQ(FileNamePart("/home/user/texts/song.txt"), "song.txt");
    EXPECT_EQ(FileNamePart("song.txt"), "song.txt");
    EXPECT_EQ(FileNamePart("/song.txt"), "song.txt");
    EXPECT_EQ(FileNamePart("/home/user/"), "");
    EXPECT_EQ(FileNamePart(""), "");
}

}  // namespace
