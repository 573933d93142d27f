// Spoken results: the sentences, and what the speech engine says after each
// answer of a real self test, read back from the mixer.
#include "audio/AudioEngine.h"
#include "selftest/ScoreRules.h"
#include "settings/DataFolder.h"
#include "selftest/SelfTestFixture.h"
#include "selftest/SpokenResults.h"
#include "selftest/SpokenVerdict.h"
#include "settings/IniFile.h"
#include "speech/Speech.h"
#include "speech/Timeline.h"
#include "support/ToneRecorder.h"
#include "ui/selftest/SpokenResultsMenu.h"

#include <QAction>
#include <QMenu>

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

// A window that writes down what it is asked to say.
class SayingHost : public selftest::SpokenResultsHost {
public:
    audio::AudioEngine& audio() override { return engine; }
    void speakText(const QString& text) override { said << text; }
    const selftest::ScoreCount& testScoreCount() override { return count; }

    audio::AudioEngine engine;
    selftest::ScoreCount count;
    QStringList said;
};

// The verdict is said before the score board counts the answer in: the score
// said with it counts a right answer already, and only while verdicts are said.
TEST(SpokenResultsRules, TheScoreSaidWithAVerdictCountsThatAnswer)
{
    struct Case {
        bool verdict;
        bool score;
        Verdict said;
        const char* item;
        selftest::ScoreCount count;  // as the answer is judged: attempted, not yet counted right
        QStringList heard;
    };
    const Case cases[] = {
        {true, true, Verdict::Correct, "A", {1, 0, 0}, {"right", "score 1 of 1"}},
        {true, true, Verdict::Wrong, "CQ", {2, 1, 0}, {"wrong: it was C Q", "score 1 of 2"}},
        {true, false, Verdict::Timeout, "K", {3, 1, 0}, {"timeout: it was K"}},
        {false, true, Verdict::Correct, "A", {1, 0, 0}, {}},
    };
    SayingHost host;
    selftest::SpokenResults results(host);
    for (const Case& c : cases) {
        results.setSpeaksVerdict(c.verdict);
        results.setSpeaksScore(c.score);
        host.count = c.count;
        host.said.clear();
        results.speakVerdict(c.said, c.item);
        EXPECT_EQ(host.said, c.heard) << c.item;
    }
    // F3 says the score as it stands, whatever the options.
    host.said.clear();
    host.count = {3, 2, 0};
    results.SayScore();
    EXPECT_EQ(host.said, QStringList{"score 2 of 3"});
    results.setSpeaksVerdict(false);
    results.setSpeaksScore(false);
}

// The menu's entries show the options however they were changed, and the score's
// entry keeps its choice while it cannot apply.
TEST(SpokenResultsRules, TheMenuEntriesFollowTheOptions)
{
    SayingHost host;
    selftest::SpokenResults results(host);
    results.setSpeaksVerdict(false);
    results.setSpeaksScore(true);
    QMenu menu;
    selftest::SpokenResultsMenu entries(results, &menu, nullptr, nullptr);
    QAction* verdict = entries.verdictAction();
    QAction* score = entries.scoreAction();
    ASSERT_EQ(menu.actions().size(), 3);  // a separator, then both
    EXPECT_EQ(menu.actions().value(1), verdict);
    EXPECT_EQ(menu.actions().value(2), score);
    EXPECT_FALSE(verdict->isChecked());
    EXPECT_TRUE(score->isChecked());
    EXPECT_FALSE(score->isEnabled());

    results.setSpeaksVerdict(true);
    EXPECT_TRUE(verdict->isChecked());
    EXPECT_TRUE(score->isEnabled());
    EXPECT_TRUE(results.speaksScore());

    verdict->trigger();
    EXPECT_FALSE(results.speaksVerdict());
    EXPECT_FALSE(results.speaksScore());
    EXPECT_FALSE(score->isEnabled());
    EXPECT_TRUE(score->isChecked());
    score->setEnabled(true);
    score->trigger();
    EXPECT_FALSE(results.scoreChosen());
    EXPECT_FALSE(score->isChecked());
    // Kept for the next window.
    EXPECT_FALSE(selftest::SpokenResults(host).scoreChosen());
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
    form->findChild<QAction*>("ActSpeakResults")->trigger();
    selftest::SpokenResults again(*form);
    EXPECT_TRUE(again.speaksVerdict());
    EXPECT_FALSE(again.speaksScore());
    form->findChild<QAction*>("ActSpeakResults")->trigger();
    selftest::SpokenResults off(*form);
    EXPECT_FALSE(off.speaksVerdict());
}

}  // namespace
