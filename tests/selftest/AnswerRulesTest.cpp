#include "selftest/AnswerRules.h"
#include "ui/selftest/AnswerValidator.h"

#include <gtest/gtest.h>

using namespace ditmora::selftest;

namespace {

TEST(JudgeTest, ExactMatchEmptyOrWrong)
{
    struct Case {
        const char* answer;
        const char* item;
        Verdict verdict;
    };
    const Case cases[] = {
        {"A", "A", Verdict::Correct},
        {"CQ", "CQ", Verdict::Correct},
        {"", "A", Verdict::Timeout},
        {"E", "A", Verdict::Wrong},
        // Same characters, other length: wrong either way.
        {"CQ", "C", Verdict::Wrong},
        {"C", "CQ", Verdict::Wrong},
        {"LONG WIRE", "LONG WIRE", Verdict::Correct},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Judge(QString::fromLatin1(c.answer), QString::fromLatin1(c.item)), c.verdict)
            << c.answer << " for " << c.item;
}

TEST(AnswerFilterTest, KeepsTheAcceptedSetInUpperCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "ABC"},
        {"Qrl 73", "QRL 73"},
        {"!\"$&'()+,-./:;=@", "!\"$&'()+,-./:;=@"},
        // The question mark and the other signs are not taken.
        {"qrl?", "QRL"},
        {"#%*_[]{}<>^~|\\`", ""},
        {"a\tb\nc\x1b\r", "ABC"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(FilterAnswer(QString::fromLatin1(typed)).toStdString(), kept) << typed;
    // Letters outside A..Z are not upper-cased into the set.
    EXPECT_EQ(FilterAnswer(QStringLiteral(u"\u00e9t\u00e9\u00df")).toStdString(), "T");
}

TEST(AnswerValidatorTest, KeepsTheCursorAfterTheKeptCharacters)
{
    AnswerValidator validator;
    QString text = QStringLiteral("a?b#c");
    int pos = 4;  // after "a?b#"
    EXPECT_EQ(validator.validate(text, pos), QValidator::Acceptable);
    EXPECT_EQ(text.toStdString(), "ABC");
    EXPECT_EQ(pos, 2);
}

TEST(CountdownLineTest, ThreeDigitsThenPastZero)
{
    const std::pair<int, const char*> cases[] = {
        {10, "F7 or [?] to repeat - ESC to skip - 010"},
        {99, "F7 or [?] to repeat - ESC to skip - 099"},
        {0, "F7 or [?] to repeat - ESC to skip - 000"},
        {-3, "F7 or [?] to repeat - ESC to skip - -03"},
        {-150, "F7 or [?] to repeat - ESC to skip - -99"},
    };
    for (const auto& [countdown, line] : cases)
        EXPECT_EQ(CountdownLine(countdown).toStdString(), line) << countdown;
}

TEST(BigPromptTest, ThreeSecondsAgainThenTwoSecondsSkipOverAndOver)
{
    // The answer loop passes several times per second (every event wakes it); what
    // stays on the display for a second is what its last pass wrote.
    std::string seen;
    int reference = 12;
    for (int countdown = 12; countdown >= 0; --countdown) {
        BigPrompt prompt;
        for (int pass = 0; pass < 3; ++pass) {
            prompt = NextBigPrompt(reference, countdown);
            reference = prompt.reference;
        }
        seen += prompt.text == "Esc To Skip" ? 'S' : prompt.text == "F7 or [?] Again" ? 'A' : '?';
    }
    EXPECT_EQ(seen, "AAASSAAASSAAA");
    // A countdown raised above the reference (a new timeout) asks again.
    EXPECT_EQ(NextBigPrompt(5, 20).text.toStdString(), "F7 or [?] Again");
}

TEST(RepeatPitchTest, OneStepUpOrDownFromTheTop)
{
    EXPECT_EQ(RepeatPitchPosition(0), 1);
    EXPECT_EQ(RepeatPitchPosition(3), 4);
    EXPECT_EQ(RepeatPitchPosition(9), 10);
    EXPECT_EQ(RepeatPitchPosition(10), 9);
}

}  // namespace
