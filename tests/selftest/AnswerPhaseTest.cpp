// Answers typed into the real window while a test run plays.
#include "selftest/SelfTestFixture.h"
#include "support/LabelSampler.h"
#include "support/ToneRecorder.h"

#include <set>

using namespace ditmora;
using test::SelfTestFixture;

namespace {

// Adds nothing to SelfTestFixture; RepeatTest derives from it to get the same setup.
class AnswerPhaseTest : public SelfTestFixture {};

TEST_F(AnswerPhaseTest, AnswerTypedAheadIsJudgedAsSoonAsTheItemHasSounded)
{
    enterTestMode();
    // The sampler keeps every text the result panel shows during the run, so short-lived messages
    // such as "Correct!" can be checked after it ends.
    test::LabelSampler result(form->PanelTestResult);
    // "A" is typed while the run is starting, before the first item has sounded;
    // an F7 pressed then is dropped when the answer phase begins.
    when([this] { return form->EditSelfTest->isEnabled(); }, [this] {
        key(Qt::Key_F7);
        type("a");
    });
    // The run is released to end once one result row is written.
    releaseGoWhenRows(1);
    ASSERT_TRUE(runTest());

    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "001");
    EXPECT_EQ(cell(0, 1), "A");
    // The answer is judged as soon as the item has sounded, so the time after "Ok " begins with
    // 00.
    EXPECT_TRUE(cell(0, 2).startsWith("Ok 00")) << cell(0, 2).toStdString();
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(rowColor(0, c), kGreen) << "column " << c;
    EXPECT_TRUE(result.seen().contains("Correct!"));
    // No "?" shown means the early F7 played no repeat.
    EXPECT_FALSE(result.seen().contains("?"));
    EXPECT_EQ(form->PanelScore->text(), "1/1");
    EXPECT_TRUE(form->GroupBoxScore->title().startsWith("Score 100% (Avg 0")) << form->GroupBoxScore->title().toStdString();
}

TEST_F(AnswerPhaseTest, EscSkipsAnEmptyAnswerAndSubmitsATypedOne)
{
    enterTestMode();
    // With these three boxes off, each Escape ends exactly one item and a wrong answer is not
    // retried, so items A, B and C give exactly three rows.
    form->ChkAutoEnter->setChecked(false);
    form->ChkListenError->setChecked(false);
    form->ChkRetry->setChecked(false);
    onEachAnswer([this](int i) {
        if (i == 1)
            type("b");  // correct
        else if (i == 2)
            type("x");  // wrong
        // Escape on the empty first answer records a Timeout; on the second and third it submits
        // what was typed.
        key(Qt::Key_Escape);
    });
    releaseGoWhenRows(3);
    ASSERT_TRUE(runTest());

    ASSERT_EQ(rowCount(), 3);
    EXPECT_EQ(cell(0, 1), "A");
    EXPECT_EQ(cell(0, 2), "Timeout");
    EXPECT_EQ(rowColor(0), kBlack);
    EXPECT_EQ(cell(1, 1), "B");
    EXPECT_TRUE(cell(1, 2).startsWith("Ok ")) << cell(1, 2).toStdString();
    EXPECT_EQ(rowColor(1), kGreen);
    EXPECT_EQ(cell(2, 1), "C");
    EXPECT_EQ(cell(2, 2), "X");
    EXPECT_EQ(rowColor(2), kRed);
    EXPECT_EQ(form->PanelScore->text(), "1/3");
    // One right out of three attempts shows as 33%.
    EXPECT_TRUE(form->GroupBoxScore->title().startsWith("Score 33% (Avg ")) << form->GroupBoxScore->title().toStdString();
}

TEST_F(AnswerPhaseTest, WithoutAutoEnterOnlyEnterOnATypedAnswerOrTheTimeoutEndsTheWait)
{
    enterTestMode();
    form->ChkAutoEnter->setChecked(false);
    // The lambdas capture these flags by reference; they run only inside runTest, while the flags
    // are still in scope.
    bool stillWaitingAfterEmptyEnter = false;
    bool stillWaitingAfterTyping = false;
    onEachAnswer([this, &stillWaitingAfterEmptyEnter, &stillWaitingAfterTyping](int i) {
        if (i == 0) {
            // Return on an empty field must not end the wait, so the test-IO title is expected to
            // still be set 300 ms later.
            key(Qt::Key_Return);
            test::later(300, [this, &stillWaitingAfterEmptyEnter, &stillWaitingAfterTyping] {
                stillWaitingAfterEmptyEnter = !form->GroupBoxTestIO->title().isEmpty();
                type("a");
                test::later(300, [this, &stillWaitingAfterTyping] {
                    // No row yet shows that typing alone did not submit once auto-enter is off.
                    stillWaitingAfterTyping = !form->GroupBoxTestIO->title().isEmpty() && rowCount() == 0;
                    key(Qt::Key_Enter);
                });
            });
        } else if (i == 1) {
            // Nothing typed: a shorter timeout, taken at once, ends the wait.
            form->SpinEditTestWait->setValue(1);
        }
    });
    releaseGoWhenRows(2);
    ASSERT_TRUE(runTest());

    EXPECT_TRUE(stillWaitingAfterEmptyEnter);
    EXPECT_TRUE(stillWaitingAfterTyping);
    ASSERT_EQ(rowCount(), 2);
    EXPECT_TRUE(cell(0, 2).startsWith("Ok ")) << cell(0, 2).toStdString();
    EXPECT_EQ(cell(1, 1), "B");
    EXPECT_EQ(cell(1, 2), "Timeout");
}

TEST_F(AnswerPhaseTest, WrongAnswerIsHeardBackAndRetriedAndNumberingGoesOnAfterANewRun)
{
    enterTestMode();
    test::LabelSampler result(form->PanelTestResult);
    // The first answer "e" is wrong for "A"; the retry answers "a".
    onEachAnswer([this](int i) { type(i == 0 ? "e" : "a"); });
    releaseGoWhenRows(2);
    ASSERT_TRUE(runTest());

    // One item, two attempts: the wrong one red, the retry green.
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "001");
    EXPECT_EQ(cell(0, 1), "A");
    EXPECT_EQ(cell(0, 2), "E");
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(rowColor(0, c), kRed) << "column " << c;
    // The retry is numbered as a new attempt, 002, for the same item "A".
    EXPECT_EQ(cell(1, 0), "002");
    EXPECT_EQ(cell(1, 1), "A");
    EXPECT_EQ(rowColor(1), kGreen);
    for (const char* shown : {"Error!", "E is:", "Try again", "Correct!"})
        EXPECT_TRUE(result.seen().contains(shown)) << shown;
    EXPECT_EQ(form->PanelScore->text(), "1/2");

    // A new run starts the sequence again; its first answer is number 003.
    onEachAnswer([this](int) { type("a"); });
    releaseGoWhenRows(3);
    ASSERT_TRUE(runTest());
    ASSERT_EQ(rowCount(), 3);
    EXPECT_EQ(cell(2, 0), "003");
    // The score adds up across runs: one right of two, then two right of three.
    EXPECT_EQ(form->PanelScore->text(), "2/3");
}

TEST_F(AnswerPhaseTest, StopWhileTheAnswerIsAwaitedRecordsNothing)
{
    enterTestMode();
    // The idle tooltip is kept so the test can check that stopping restores it.
    const QString hint = form->ToggleBoxStartTest->toolTip();
    QString hintWhileRunning;
    onEachAnswer([this, &hintWhileRunning](int) {
        hintWhileRunning = form->ToggleBoxStartTest->toolTip();
        EXPECT_EQ(form->ToggleBoxStartTest->text(), "||");
        // Clicking the "||" button while an answer is awaited stops the run before anything is
        // judged.
        form->ToggleBoxStartTest->click();
    });
    ASSERT_TRUE(runTest());

    EXPECT_EQ(hintWhileRunning, "Stop test");
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(score().AttemptCount, 0);
    EXPECT_EQ(form->PanelScore->text(), "0/0");
    EXPECT_EQ(form->PanelTestResult->text(), "Ready?");
    EXPECT_EQ(panelColor(form->PanelTestResult), kYellow);
    EXPECT_EQ(form->ToggleBoxStartTest->text(), "Go");
    EXPECT_EQ(form->ToggleBoxStartTest->toolTip(), hint);
    EXPECT_FALSE(form->EditSelfTest->isEnabled());
    EXPECT_TRUE(form->GroupBoxTestIO->title().isEmpty());
    EXPECT_FALSE(form->BtnF7->isEnabled());
    EXPECT_TRUE(form->StopRequested);
}

// pitch is where the slider starts, announcedAt the one position it must show while "?" is
// displayed, and byButton picks the F7 button over the key.
struct RepeatCase {
    const char* name;
    int pitch;
    int announcedAt;
    bool byButton;
};

class RepeatTest : public AnswerPhaseTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, IsAnnouncedByAQuestionMarkOnePitchStepAwayThenTheItemAgain)
{
    const RepeatCase& c = GetParam();
    enterTestMode();
    form->TrackBarPitch->setValue(c.pitch);
    std::set<int> pitchesDuringAnnouncement;
    // A timer firing every millisecond collects each slider position seen while "?" is shown; a
    // set with one member proves the announcement stayed at one pitch.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (form->PanelTestResult->text() == "?")
            pitchesDuringAnnouncement.insert(form->TrackBarPitch->value());
    });
    sampler.start(1);
    test::ToneRecorder heard(engine);

    onEachAnswer([this, &c, &heard](int i) {
        if (i != 0)
            return;
        // Clearing the recorder here counts only the sound heard after the repeat request.
        heard.clear();
        if (c.byButton)
            form->BtnF7->click();
        else
            key(Qt::Key_F7);
        // Answered once the repeat has been served.
        when([this] { return form->PanelTestResult->text() == "Please type in" && !answers().RepeatRequest; },
             [this] { type("a"); });
    });
    releaseGoWhenRows(1);
    ASSERT_TRUE(runTest());

    EXPECT_EQ(pitchesDuringAnnouncement, std::set<int>{c.announcedAt});
    // The slider goes back to its own position after the announcement.
    EXPECT_EQ(form->TrackBarPitch->value(), c.pitch);
    // "?" (six elements) and the item "A" (two) were heard after the request.
    EXPECT_GE(heard.bursts().size(), 8u);
    ASSERT_EQ(rowCount(), 1);
    EXPECT_TRUE(cell(0, 2).startsWith("Ok ")) << cell(0, 2).toStdString();
}

// From position 3 the announcement is one step up, at 4; from the top, 10, it is one step down, at
// 9.
INSTANTIATE_TEST_SUITE_P(Pitches, RepeatTest,
    ::testing::Values(RepeatCase{"F7KeyFromPosition3", 3, 4, false},
                      RepeatCase{"ButtonFromTheTopPosition", 10, 9, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerPhaseTest, ElevenTimeoutsInARowBringOnePrompt)
{
    enterTestMode();
    // The watcher collects the text of each modal box shown during the run.
    test::ModalWatcher boxes;
    onEachAnswer([this](int) { key(Qt::Key_Escape); });
    releaseGoWhenRows(12);
    ASSERT_TRUE(runTest());

    ASSERT_EQ(rowCount(), 12);
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(cell(r, 2), "Timeout") << "row " << r;
    // The eleventh timeout in a row brings the prompt and restarts the count, so the twelfth
    // leaves the streak at 1 and no second prompt appears.
    EXPECT_EQ(boxes.texts(), QStringList{"Are you still there?"});
    // The count started again after the prompt.
    EXPECT_EQ(answers().TimeoutStreak, 1);
    EXPECT_EQ(form->PanelScore->text(), "0/12");
    // No right answers in twelve gives a score of 00%.
    EXPECT_EQ(form->GroupBoxScore->title(), "Score 00% (Avg 00s)");
}

}  // namespace
