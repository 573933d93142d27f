// Entering and leaving self-test mode, the results list, the answer field and
// the timeout box, through the real window.
#include "selftest/SelfTestFixture.h"
#include "support/ToneRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>

using namespace ditmora;
using test::SelfTestFixture;

namespace {

// Adds nothing to the fixture, so every test starts once the window's start-up sequence has
// finished.
class TestModeTest : public SelfTestFixture {};

// Entering the mode forces and locks Repeat 1, Separation 0, hidden text and a non-file source;
// leaving must give each control back, while the values set before entering stay held under
// Confuse.
TEST_F(TestModeTest, LeavingTheModeGivesBackTheUsersOwnSettings)
{
    // "Confuse" holds the user's Repeat and Separation while it is on.
    QCheckBox* confuse = form->ChkConfused;
    form->SpinEditRpt->setValue(3);
    form->SpinEditSeparation->setValue(2);
    confuse->setChecked(true);
    form->ChkHideText->setChecked(false);
    form->RadioButtonFile->setChecked(true);

    // Entering grows the main panel to 420 and starts with an empty score.
    form->ToggleSelfTest->click();
    EXPECT_EQ(form->ToggleSelfTest->text(), "End Test");
    EXPECT_TRUE(form->GroupBoxTest->isVisible());
    EXPECT_EQ(form->PanelMain->height(), 420);
    EXPECT_EQ(form->SpinEditRpt->value(), 1);
    EXPECT_EQ(form->SpinEditSeparation->value(), 0);
    EXPECT_FALSE(form->SpinEditRpt->isEnabled());
    EXPECT_FALSE(confuse->isChecked());
    EXPECT_FALSE(confuse->isEnabled());
    EXPECT_TRUE(form->ChkHideText->isChecked());
    EXPECT_FALSE(form->ChkHideText->isEnabled());
    // Text files are not tested: the source falls back to "Random".
    EXPECT_TRUE(form->RadioButtonRndTest->isChecked());
    EXPECT_FALSE(form->RadioButtonFile->isEnabled());
    EXPECT_FALSE(form->BtnPlayText->isEnabled());
    EXPECT_FALSE(form->BtnPlaySelected->isEnabled());
    EXPECT_EQ(form->PanelScore->text(), "0/0");
    EXPECT_EQ(form->GroupBoxScore->title(), "Score");

    form->ToggleSelfTest->click();
    EXPECT_EQ(form->ToggleSelfTest->text(), "Self Test");
    EXPECT_EQ(form->ToggleSelfTest->toolTip(), "Begin your challenge");
    EXPECT_FALSE(form->GroupBoxTest->isVisible());
    EXPECT_EQ(form->PanelMain->height(), ui::FormMain::NormalPanelHeight);
    // Confuse is on again and holds the user's values once more.
    EXPECT_TRUE(confuse->isChecked());
    EXPECT_TRUE(confuse->isEnabled());
    EXPECT_EQ(form->SpinEditRpt->value(), 1);
    EXPECT_EQ(form->SpinEditSeparation->value(), 0);
    EXPECT_TRUE(form->SpinEditRpt->isEnabled());
    EXPECT_TRUE(form->SpinEditSeparation->isEnabled());
    // Enabled, so their hints no longer tell the user to uncheck Confuse.
    EXPECT_FALSE(form->SpinEditRpt->toolTip().contains("Confuse"));
    EXPECT_FALSE(form->SpinEditSeparation->toolTip().contains("Confuse"));
    EXPECT_FALSE(form->ChkHideText->isChecked());
    EXPECT_TRUE(form->ChkHideText->isEnabled());
    EXPECT_TRUE(form->RadioButtonFile->isEnabled());
    EXPECT_FALSE(form->RadioButtonFile->isChecked());
    EXPECT_TRUE(form->BtnPlayText->isEnabled());

    // Only now, with Confuse off, do the 3 and 2 set before the mode come back.
    confuse->setChecked(false);
    EXPECT_EQ(form->SpinEditRpt->value(), 3);
    EXPECT_EQ(form->SpinEditSeparation->value(), 2);
}

// Without Confuse, nothing else holds Repeat, so leaving the mode must give back the 4 by itself.
TEST_F(TestModeTest, LeavingTheModeWithoutConfuseGivesBackRepeatAndSeparation)
{
    form->SpinEditRpt->setValue(4);
    form->ToggleSelfTest->click();
    form->ToggleSelfTest->click();
    EXPECT_EQ(form->SpinEditRpt->value(), 4);
}

// The first answer phase asks for a repeat and then leaves the mode at once: the run must stop
// with StopRequested set, no row listed and the user's Repeat of 2 back.
TEST_F(TestModeTest, EndTestDuringARepeatEndsTheRunAndCountsNothing)
{
    form->SpinEditRpt->setValue(2);
    enterTestMode();
    onEachAnswer([this](int) {
        form->BtnF7->click();
        form->ToggleSelfTest->click();
    });
    ASSERT_TRUE(runTest());

    EXPECT_FALSE(form->ToggleSelfTest->isChecked());
    EXPECT_FALSE(form->ToggleBoxStartTest->isChecked());
    EXPECT_TRUE(form->StopRequested);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(form->SpinEditRpt->value(), 2);
}

// F7 starts a repeat; once the result panel shows "?", the window is closed, and that close alone
// must release Go, or runTest would need its watchdog.
TEST_F(TestModeTest, ClosingTheWindowDuringARepeatLeavesTheModeAndEndsTheRun)
{
    form->SpinEditSeparation->setValue(3);
    enterTestMode();
    onEachAnswer([this](int) { key(Qt::Key_F7); });
    when([this] { return form->PanelTestResult->text() == "?"; }, [this] { form->close(); });
    ASSERT_TRUE(runTest());

    EXPECT_FALSE(form->ToggleSelfTest->isChecked());
    EXPECT_EQ(form->SpinEditSeparation->value(), 3);
    EXPECT_EQ(rowCount(), 0);
}

// With every sequence box cleared, Go raises exactly one modal message and falls back to the
// unchecked "Go" with "Ready?" shown.
TEST_F(TestModeTest, GoWithNothingSelectedFallsBackToIdle)
{
    enterTestMode();
    checkSequenceOnly({});
    test::ModalWatcher boxes;
    ASSERT_TRUE(runTest());
    EXPECT_EQ(boxes.texts(), QStringList{"Please choose a sequence character set"});
    EXPECT_FALSE(form->ToggleBoxStartTest->isChecked());
    EXPECT_EQ(form->ToggleBoxStartTest->text(), "Go");
    EXPECT_EQ(form->PanelTestResult->text(), "Ready?");
}

// The grid is a fixed-width, read-only list that cannot take the focus and has no vertical scroll
// bar on show.
TEST_F(TestModeTest, ResultsListRowsResetAndVisibility)
{
    enterTestMode();
    QApplication::processEvents();  // the grown panel is laid out
    QTableWidget* grid = form->StringGrid1;
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "N");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Sent");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Received");
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), 170);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // More rows than the list shows: the newest is current and scrolled to.
    for (int n = 1; n <= 20; ++n)
        score().addResultRow(n, "K", n % 2 ? "Timeout" : "Ok 002s");
    EXPECT_EQ(grid->currentRow(), 19);
    EXPECT_EQ(grid->item(19, 0)->text(), "020");
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(grid->item(19, 2)->flags() & Qt::ItemIsEditable);

    form->ChkShowResults->setChecked(false);
    EXPECT_FALSE(grid->isVisible());
    form->ChkShowResults->setChecked(true);
    EXPECT_TRUE(grid->isVisible());

    // The counts are set directly and refreshScore redraws them: 10 of 20 is 50%, and 20 s over 10
    // right answers averages 02 s.
    form->EditSelfTest->setText("QRL");
    score().AttemptCount = 20;
    score().CorrectCount = 10;
    score().CorrectSeconds = 20;
    score().refreshScore();
    EXPECT_EQ(form->PanelScore->text(), "10/20");
    EXPECT_EQ(form->GroupBoxScore->title(), "Score 50% (Avg 02s)");
    // Reset clears the rows, all three counters, the answer field and the result panel together.
    form->BtnResetScore->click();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(form->PanelScore->text(), "0/0");
    EXPECT_EQ(form->GroupBoxScore->title(), "Score");
    EXPECT_EQ(score().AttemptCount, 0);
    EXPECT_EQ(score().CorrectCount, 0);
    EXPECT_EQ(score().CorrectSeconds, 0);
    EXPECT_TRUE(form->EditSelfTest->text().isEmpty());
    EXPECT_TRUE(form->PanelTestResult->text().isEmpty());
}

// Lower case is raised and characters outside the accepted set, such as ? and #, are dropped; "!"
// is kept, and the result panel echoes the field.
TEST_F(TestModeTest, AnswerFieldTakesTheAcceptedSetInUpperCaseTypedOrPasted)
{
    enterTestMode();
    form->EditSelfTest->setEnabled(true);
    QTest::keyClicks(form->EditSelfTest, "qr?l#!");
    EXPECT_EQ(form->EditSelfTest->text(), "QRL!");
    EXPECT_EQ(form->PanelTestResult->text(), "QRL!");

    form->EditSelfTest->clear();
    // Pasting goes through the same filter: the space stays and the "?" is dropped.
    QApplication::clipboard()->setText("de k1?abc");
    QTest::keyClick(form->EditSelfTest, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->EditSelfTest->text(), "DE K1ABC");

    // At most ten characters.
    QTest::keyClicks(form->EditSelfTest, "xyzxyz");
    // The eight characters already there leave room for only "XY" of the six typed.
    EXPECT_EQ(form->EditSelfTest->text(), "DE K1ABCXY");
}

// Setting the timeout to 1 or 99, the ends of its range, beeps once each; the other values set
// here stay silent.
TEST_F(TestModeTest, TimeoutBeepsAtTheEndsOfItsRange)
{
    enterTestMode();
    test::ToneRecorder heard(engine);
    form->SpinEditTestWait->setValue(1);
    // The wait also needs the tone engine idle, so the beep has fully ended before the next value
    // is set.
    EXPECT_TRUE(test::waitUntil([&] { return heard.bursts().size() == 1 && !engine.tone().busy(); }));
    // Silence after it, so the next beep is a burst of its own.
    test::waitUntil([] { return false; }, 200);
    form->SpinEditTestWait->setValue(50);
    form->SpinEditTestWait->setValue(99);
    EXPECT_TRUE(test::waitUntil([&] { return heard.bursts().size() == 2 && !engine.tone().busy(); }));
    // Values inside the range are silent.
    form->SpinEditTestWait->setValue(30);
    // A predicate that never holds turns the call into a plain 400 ms wait, long enough for a
    // stray beep to be recorded.
    test::waitUntil([] { return false; }, 400);
    EXPECT_EQ(heard.bursts().size(), 2u);
    // The countdown takes the new value at once (and has ticked at most a few
    // times since, on a slow machine).
    EXPECT_LE(answers().AnswerCountdown, 30);
    EXPECT_GE(answers().AnswerCountdown, 25);
}

}  // namespace
