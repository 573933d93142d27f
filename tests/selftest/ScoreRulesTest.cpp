/*
 * Checks the texts the self test builds from its counts: the panel's right-over-attempts fraction,
 * the caption with rate and average seconds, the whole-number padding behind them, the time of a
 * right answer and the colour of a result row. One parameterised test runs each ScoreCase row
 * through ScorePanelText and ScoreCaption.
 */
#include "selftest/ScoreRules.h"
#include "widgets/WinQColor.h"

#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::selftest;

namespace {

// One table row: right answers, attempts and summed seconds of right answers go in, and the
// expected panel and caption texts come out.
struct ScoreCase {
    const char* name;
    int correct;
    int attempts;
    int correctSeconds;
    const char* panel;
    const char* caption;
};

// gtest prints a failing parameter through this, so only its name shows and not its raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScoreTextTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTextTest, PanelAndCaption)
{
    const ScoreCase& c = GetParam();
    EXPECT_EQ(ScorePanelText(c.correct, c.attempts).toStdString(), c.panel);
    EXPECT_EQ(ScoreCaption(c.correct, c.attempts, c.correctSeconds).toStdString(), c.caption);
}

// The average divides by right answers, not attempts: in TwoOfThree, 25 s over 2 is 12.5, shown as
// 12, while the rate of 66.7% rounds to 67. The lambda makes each row's name its test's name.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreTextTest,
    ::testing::Values(
        ScoreCase{"NoneCorrectOfThree", 0, 3, 0, "0/3", "Score 00% (Avg 00s)"},
        ScoreCase{"OneOfOneInFourSeconds", 1, 1, 4, "1/1", "Score 100% (Avg 04s)"},
        // The average drops the remainder: 7 s over two answers is 3 s.
        ScoreCase{"AverageTruncates", 2, 2, 7, "2/2", "Score 100% (Avg 03s)"},
        ScoreCase{"SevenOfNine", 7, 9, 21, "7/9", "Score 78% (Avg 03s)"},
        // Single-digit rates and averages keep two digits.
        ScoreCase{"OneOfTwenty", 1, 20, 5, "1/20", "Score 05% (Avg 05s)"},
        // A half rounds up, as a percentage is read.
        ScoreCase{"OneOfEight", 1, 8, 0, "1/8", "Score 13% (Avg 00s)"},
        ScoreCase{"TwoOfThree", 2, 3, 25, "2/3", "Score 67% (Avg 12s)"},
        ScoreCase{"LongAverage", 1, 1, 123, "1/1", "Score 100% (Avg 123s)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rounding comes before padding, so 9.5 gives "10" and 99.5 gives three digits, "100".
TEST(ZeroHashTest, WholeNumbersWithAtLeastTwoDigits)
{
    const std::pair<double, const char*> cases[] = {
        {0, "00"}, {5, "05"}, {9.4, "09"}, {9.5, "10"}, {78, "78"}, {99.5, "100"}, {100, "100"}, {12.5, "13"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ZeroHash(value).toStdString(), text) << value;
}

TEST(ResultTextTest, CorrectAnswerTimeInThreeDigits)
{
    EXPECT_EQ(CorrectResultText(4).toStdString(), "Ok 004s");
    EXPECT_EQ(CorrectResultText(0).toStdString(), "Ok 000s");
    EXPECT_EQ(CorrectResultText(123).toStdString(), "Ok 123s");
}

// Only the exact casing of "Ok" and "Timeout" picks its own colour; anything else, the empty text
// included, is red.
TEST(ResultRowColorTest, FollowsTheReceivedText)
{
    const std::pair<const char*, WinColor> cases[] = {
        {"Ok 004s", kVerdictGreen},
        {"Timeout", kVerdictBlack},
        {"E", kVerdictRed},
        // Typed answers are upper case: neither is a verdict of its own.
        {"OK", kVerdictRed},
        {"TIMEOUT", kVerdictRed},
        {"", kVerdictRed},
    };
    for (const auto& [received, color] : cases)
        EXPECT_EQ(ResultRowColor(QString::fromLatin1(received)), color) << received;
    // The colours are the Windows-style values of #008000 and #FF0000.
    EXPECT_EQ(toQColor(kVerdictGreen), QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(toQColor(kVerdictRed), QColor(0xFF, 0x00, 0x00));
}

}  // namespace
