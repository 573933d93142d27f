#include "course/JudgedText.h"

#include <gtest/gtest.h>

using namespace ditmora::course;

namespace {

// "ABC DE+" -> columns: a letter is sent and copied, ' ' a group break, '+' an
// extra typed character under nothing.
std::vector<AlignedColumn> columnsOf(const std::string& pattern)
{
    std::vector<AlignedColumn> columns;
    for (const char ch : pattern)
        columns.push_back(ch == '+' ? AlignedColumn{0, U'X'} : AlignedColumn{char32_t(ch), char32_t(ch)});
    return columns;
}

std::vector<std::string> linesOf(const std::string& pattern, std::size_t width)
{
    std::vector<std::string> out;
    for (const JudgedLine& line : judgedLines(columnsOf(pattern), width))
        out.push_back(pattern.substr(line.from, line.to - line.from));
    return out;
}

TEST(JudgedLines, BreaksBetweenGroupsAndCutsOnlyAGroupWiderThanALine)
{
    struct Case {
        std::string pattern;
        std::size_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ABC DE FGH", 10, {"ABC DE FGH"}},
        {"ABC DE FGH", 7, {"ABC DE", "FGH"}},
        {"ABC DE FGH", 6, {"ABC DE", "FGH"}},
        {"ABC DE FGH", 5, {"ABC", "DE", "FGH"}},
        {"ABC DE", 3, {"ABC", "DE"}},
        // An extra typed character belongs to its group and moves with it.
        {"AB+ CD", 4, {"AB+", "CD"}},
        {"AB CD+", 5, {"AB", "CD+"}},
        // Wider than a line: cut where the line ends, the rest goes on.
        {"ABCDEFG H", 3, {"ABC", "DEF", "G H"}},
        // Breaks at the start, doubled, or at the end start no line of their own.
        {"  AB  CD ", 4, {"AB", "CD"}},
        {"", 5, {}},
        {"   ", 5, {}},
        {"AB CD", 0, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.pattern, c.width), c.lines) << '"' << c.pattern << "\" at " << c.width;
}

TEST(JudgedLines, EveryColumnOfALongJudgementIsShownOnceInOrder)
{
    std::string pattern;
    for (int g = 0; g < 200; ++g)
        pattern += std::string(std::size_t(2 + g % 6), char('A' + g % 26)) + (g % 7 == 3 ? "+ " : " ");
    for (std::size_t width : {8u, 13u, 40u, 79u}) {
        std::string joined;
        for (const std::string& line : linesOf(pattern, width)) {
            EXPECT_LE(line.size(), width);
            EXPECT_NE(line.front(), ' ');
            EXPECT_NE(line.back(), ' ');
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined + ' ', pattern) << "at " << width;
    }
}

// On a high-contrast desktop the faults lose the program's colours (the
// desktop's text colour shows) but keep their marks, so they stay told apart.
TEST(JudgedTextHtml, DesktopColoursKeepTheMarksAndDropOnlyTheColours)
{
    Judgement judgement;
    // A copied, a mistake (B typed as <), a miss (C not typed), an extra (D).
    judgement.columns = {{U'A', U'A'}, {U'B', U'<'}, {U'C', 0}, {0, U'D'}};
    const QString own = judgedTextHtml(judgement, 40, FaultColours::Own);
    const QString desktop = judgedTextHtml(judgement, 40, FaultColours::Desktop);
    for (const char* colour : {"#e0463c", "#d08a00", "#8a6fd0"}) {
        EXPECT_TRUE(own.contains(QLatin1String(colour))) << colour;
        EXPECT_FALSE(desktop.contains(QLatin1String(colour))) << colour;
    }
    EXPECT_FALSE(desktop.contains(QLatin1String("color:")));
    for (const QString& html : {own, desktop}) {
        EXPECT_EQ(html.count(QLatin1String("text-decoration:underline")), 2);     // B over <
        EXPECT_EQ(html.count(QLatin1String("text-decoration:line-through")), 2);  // the extra D
        EXPECT_TRUE(html.contains(QLatin1String(">_</span>")));                   // the missed C
        EXPECT_TRUE(html.contains(QLatin1String("&lt;")));                        // typed markup escaped
        EXPECT_FALSE(html.contains(QLatin1String("><<")));
    }
}

}  // namespace
