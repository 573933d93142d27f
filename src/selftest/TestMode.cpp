#include "selftest/TestMode.h"

#include "player/ItemPlayer.h"
#include "player/SetDispatcher.h"
#include "selftest/PanelColors.h"
#include "selftest/ScoreBoard.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QAbstractButton>

namespace ditmora::selftest {

namespace {

// The lower panel grows to this height so the test group shows under the controls.
constexpr int kTestPanelHeight = 420;

}  // namespace

TestMode::TestMode(ui::FormMain& form) : QObject(&form), form_(form)
{
    connect(form.ToggleSelfTest, &QPushButton::toggled, this, &TestMode::ToggleSelfTestClick);
    // The field is enabled before a run starts, so it can take the focus and the
    // first answer can be typed while the first item sounds.
    connect(form.ToggleBoxStartTest, &QPushButton::toggled, this, [this] {
        ToggleBoxStartTestChange();
        ToggleBoxStartTestClick();
    });
    for (QCheckBox* box : {form.ChkListenError, form.ChkRetry, form.ChkAutoEnter, form.ChkBigDisplay,
                           form.ChkQuestionMark})
        connect(box, &QCheckBox::toggled, &form, &ui::FormMain::Setfocusontext);
}

void TestMode::ToggleSelfTestClick()
{
    player::ItemPlayer& player = *form_.itemPlayer;
    player.StopPlayback();
    const bool on = form_.ToggleSelfTest->isChecked();
    if (on)
        enterMode();
    else
        leaveMode();

    form_.GroupBoxTest->setVisible(on);
    form_.TimerDone = true;
    form_.BtnPlayText->setEnabled(!on);
    form_.EditText->setEnabled(!on);
    form_.BtnPlaySelected->setEnabled(!on);
    // The played characters are not shown during a test; afterwards the text
    // shows again, whatever the box said before.
    form_.ChkHideText->setChecked(on);
    form_.ChkHideText->setEnabled(!on);
    for (QWidget* w : {static_cast<QWidget*>(form_.ChkFullScreen), static_cast<QWidget*>(form_.SpinEditRpt),
                       static_cast<QWidget*>(form_.SpinEditSeparation), static_cast<QWidget*>(form_.GroupBoxRpt)})
        w->setEnabled(!on);
    player.SetPlayingState(false);
    form_.ChkDitDah->setEnabled(!on);
    form_.StaticTextDitDah->setVisible(!on && form_.ChkDitDah->isChecked());
    player.StopPlayback();
}

void TestMode::enterMode()
{
    // Text files are not tested.
    form_.RadioButtonFile->setEnabled(false);
    if (form_.RadioButtonFile->isChecked())
        form_.RadioButtonRndTest->setChecked(true);
    form_.ToggleSelfTest->setText(QStringLiteral("End Test"));
    form_.ToggleSelfTest->setToolTip(QStringLiteral("End Test"));

    // Unchecking "Confuse" lets it give back the Repeat and Separation it had
    // taken, so what is kept below are the user's own values.
    keptConfused_ = form_.ChkConfused->isChecked();
    form_.ChkConfused->setChecked(false);
    form_.ChkConfused->setEnabled(false);
    keptRepeat_ = form_.SpinEditRpt->value();
    keptSeparation_ = form_.SpinEditSeparation->value();
    // Each item once, and no pause after it: the answer phase follows at once.
    form_.SpinEditRpt->setValue(1);
    form_.SpinEditSeparation->setValue(0);
    form_.ChkFullScreen->setChecked(false);

    form_.BtnSelectDone->click();
    form_.GroupBoxCusContainer->hide();

    form_.display->setPanelHeight(kTestPanelHeight);
    form_.scoreBoard->BtnResetScoreClick();
}

void TestMode::leaveMode()
{
    form_.ToggleSelfTest->setText(QStringLiteral("Self Test"));
    form_.ToggleSelfTest->setToolTip(QStringLiteral("Begin your challenge"));
    form_.display->setPanelHeight(ui::FormMain::NormalPanelHeight);
    form_.SpinEditRpt->setValue(keptRepeat_);
    form_.SpinEditSeparation->setValue(keptSeparation_);
    form_.ChkConfused->setChecked(keptConfused_);
    form_.ChkConfused->setEnabled(true);
    // Ends a run that is still going.
    form_.ToggleBoxStartTest->setChecked(false);
    form_.RadioButtonFile->setEnabled(true);
}

void TestMode::ToggleBoxStartTestChange()
{
    form_.EditSelfTest->setEnabled(form_.ToggleBoxStartTest->isChecked());
}

void TestMode::ToggleBoxStartTestClick()
{
    QPushButton* go = form_.ToggleBoxStartTest;
    if (go->isChecked()) {
        go->setText(QStringLiteral("||"));
        keptStartHint_ = go->toolTip();
        go->setToolTip(QStringLiteral("Stop test"));
        setFontColor(form_.PanelTestResult, kPanelWhite);
        form_.PanelTestResult->setText(QStringLiteral("Please type in"));
        form_.Setfocusontext();
        // Returns when the run is over: a release of "Go" runs nested inside it.
        form_.setDispatcher->PlaySelectedSet();
    } else {
        form_.Timer2->setEnabled(false);
        // An answer being awaited ends now and is not counted.
        form_.TimerDone = true;
        go->setToolTip(keptStartHint_);
        go->setText(QStringLiteral("Go"));
        form_.PanelTestResult->setText(QStringLiteral("Ready?"));
        setFontColor(form_.PanelTestResult, kPanelYellow);
        form_.itemPlayer->StopPlayback();
    }
    // The next run numbers its answers on from the rows already listed.
    form_.scoreBoard->AttemptCount = form_.scoreBoard->resultRows();
}

}  // namespace ditmora::selftest
