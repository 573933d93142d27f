// Values echoed in a message are shown, never obeyed: one line whatever they hold.
#include "render/TerminalText.h"

#include <gtest/gtest.h>

using ditmora::render::oneLine;

TEST(TerminalText, ControlsAreShownEscaped)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text 5..45", "plain text 5..45"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"\x1b[2J\x1b]0;title\x07", "\\e[2J\\e]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7F"},
        {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},                       // C1 CSI as UTF-8
        {"\x9b" "31m \xff\xfe", "\\x9B31m \\xFF\\xFE"},            // bytes that are not UTF-8
        {"\xe2\x80\xa8line", "\\xE2\\x80\\xA8line"},               // the line separator
        {"\xc3\x84\xc3\x9f \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xbb", "\xc3\x84\xc3\x9f \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x93\xbb"},
        {"\xed\xa0\x80 \xc0\xaf \xf4\x90\x80\x80", "\\xED\\xA0\\x80 \\xC0\\xAF \\xF4\\x90\\x80\\x80"},  // surrogate, overlong, too high
        {"cut \xe6\x97", "cut \\xE6\\x97"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oneLine(c.in), c.out);
}
