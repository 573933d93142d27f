// Spoken results: the sentences, and what the speech engine says after each
// answer of a real self test, read back from the mixer.
#include "settings/DataFolder.h"
#include "selftest/SelfTestFixture.h"
#include "selftest/SpokenResults.h"
#include "selftest/SpokenVerdict.h"
#include "settings/IniFile.h"
#include "speech/Speech.h"
#include "speech/Timeline.h"
#include "support/ToneRecorder.h"

#include <QAction>

namespace {

using namespace ditmora;
using selftest::Verdict;

TEST(SpokenVerdictTest, SentencesSpellTheItem)
{
    struct Case {
        Verdict verdict;
        const char* item;
        const char* said;
    };
    const Case cases[] = {
        {Verdict::Correct, "K", "right"},
        {Verdict::Wrong, "K", "wrong: it was K"},
        {Verdict::Wrong, "CQ", "wrong: it was C Q"},
        {Verdict::Timeout, "73", "timeout: it was 7 3"},
        {Verdict::Wrong, "DE AB", "wrong: it was D E A B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selftest::VerdictSentence(c.verdict, c.item), c.said) << c.item;
    EXPECT_EQ(selftest::ScoreSentence(0, 0), "no score yet");
    EXPECT_EQ(selftest::ScoreSentence(3, 4), "score 3 of 4");
}

class SpokenResultsTest : public test::SelfTestFixture {
protected:
    void SetUp() override
    {
        SelfTestFixture::SetUp();
        if (!form->speech->available())
            GTEST_SKIP() << "no espeak-ng English voice data on this machine";
        enterTestMode();
        // Nothing else speaks or plays between the answers.
        form->ChkListenError->setChecked(false);
        form->ChkRetry->setChecked(false);
        recorder = std::make_unique<test::ToneRecorder>(engine);
        timeline = std::make_unique<test::Timeline>(engine);
    }
    void TearDown() override
    {
        timeline.reset();
        recorder.reset();
        SelfTestFixture::TearDown();
    }

    // A right answer to A, a wrong one to B.
    void answerRightThenWrong()
    {
        onEachAnswer([this](int index) { type(index == 0 ? "a" : "x"); });
        releaseGoWhenRows(2);
        ASSERT_TRUE(runTest());
        ASSERT_EQ(rowCount(), 2);
        test::waitUntil([&] { return !engine.speech().sounding() && !engine.tone().busy(); });
    }

    bool heardInside(const test::Timeline::Span& span) const
    {
        for (const auto& b : recorder->bursts())
            if (b.start < span.end && b.end > span.start)
                return true;
        return false;
    }

    std::unique_ptr<test::ToneRecorder> recorder;
    std::unique_ptr<test::Timeline> timeline;
};

TEST_F(SpokenResultsTest, VerdictAndScoreAreSpokenAfterEachItemInOrder)
{
    form->spokenResults->setSpeaksVerdict(true);
    form->spokenResults->setSpeaksScore(true);
    answerRightThenWrong();

    const auto spans = timeline->spans();
    // Tones of A, "right", "score 1 of 1", tones of B (and the error beep),
    // "wrong: it was B", "score 1 of 2".
    std::vector<size_t> speech;
    for (size_t i = 0; i < spans.size(); ++i)
        if (spans[i].speech)
            speech.push_back(i);
    ASSERT_EQ(speech.size(), 4u);
    ASSERT_GT(speech[0], 0u) << "the verdict came before the item";
    EXPECT_EQ(speech[1], speech[0] + 1);
    EXPECT_GT(speech[2], speech[1] + 1) << "B's tones come between the two answers' sentences";
    EXPECT_EQ(speech[3], speech[2] + 1);
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].start, spans[i - 1].end) << "span " << i << " starts inside the one before";
    for (size_t i : speech)
        EXPECT_TRUE(heardInside(spans[i])) << "sentence " << i << " was placed but never sounded";
    const auto length = [&](size_t i) { return spans[i].end - spans[i].start; };
    EXPECT_GT(length(speech[2]), length(speech[0])) << "\"wrong: it was B\" is longer than \"right\"";
}

TEST_F(SpokenResultsTest, NothingIsSpokenWhileTheOptionIsOffAndTheChoiceIsKept)
{
    // Off until chosen: a settings file without the keys leaves it off.
    const QString settings = app::settingsPath(app::ProgramFolder());
    settings::IniFile ini;
    ini.load(settings);
    ini.remove("Spoken results", "Verdict");
    ini.remove("Spoken results", "Score");
    ASSERT_TRUE(ini.save(settings));
    EXPECT_FALSE(selftest::SpokenResults(*form).speaksVerdict());
    form->spokenResults->setSpeaksVerdict(false);
    form->spokenResults->setSpeaksScore(false);
    answerRightThenWrong();
    EXPECT_TRUE(timeline->speechSpans().empty());
    // The wrong answer is marked by more than its colour.
    const QTableWidgetItem* wrong = form->StringGrid1->item(1, 2);
    EXPECT_TRUE(wrong->font().strikeOut());
    EXPECT_EQ(wrong->data(Qt::AccessibleTextRole).toString(), "wrong: X");
    EXPECT_FALSE(form->StringGrid1->item(0, 2)->font().strikeOut());

    // The choice is kept in the settings file for the next window.
    form->spokenResults->verdictAction()->trigger();
    selftest::SpokenResults again(*form);
    EXPECT_TRUE(again.speaksVerdict());
    EXPECT_FALSE(again.speaksScore());
    form->spokenResults->verdictAction()->trigger();
    selftest::SpokenResults off(*form);
    EXPECT_FALSE(off.speaksVerdict());
}

}  // namespace
