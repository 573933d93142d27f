#include "ui/selftest/TestMode.h"

#include "player/ItemPlayer.h"
#include "ui/selftest/PanelColors.h"
#include "ui/selftest/ScoreBoard.h"
#include "ui/selftest/SelfTestControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace ditmora::selftest {

namespace {

// The lower panel grows to this height so the test group shows under the controls.
constexpr int kTestPanelHeight = 420;

}  // namespace

TestMode::TestMode(SelfTestControls& controls, QObject* parent) : QObject(parent), controls_(controls)
{
    connect(controls.selfTestToggle(), &QPushButton::toggled, this, &TestMode::ToggleSelfTestClick);
    // The field is enabled before a run starts, so it can take the focus and the
    // first answer can be typed while the first item sounds.
    connect(controls.startTestToggle(), &QPushButton::toggled, this, [this] {
        ToggleBoxStartTestChange();
        ToggleBoxStartTestClick();
    });
    for (QCheckBox* box : {controls.listenErrorCheck(), controls.retryCheck(), controls.autoEnterCheck(), controls.bigDisplayCheck(),
                           controls.questionMarkCheck()})
        connect(box, &QCheckBox::toggled, this, [this] { controls_.focusAnswerBox(); });
}

void TestMode::ToggleSelfTestClick()
{
    player::ItemPlayer& player = controls_.itemPlayback();
    player.StopPlayback();
    const bool on = controls_.selfTestToggle()->isChecked();
    if (on)
        enterMode();
    else
        leaveMode();

    controls_.testBox()->setVisible(on);
    controls_.setTimerDone(true);
    controls_.playTextButton()->setEnabled(!on);
    controls_.typedText()->setEnabled(!on);
    controls_.playSetButton()->setEnabled(!on);
    // The played characters are not shown during a test; afterwards the text
    // shows again, whatever the box said before.
    controls_.hideTextCheck()->setChecked(on);
    controls_.hideTextCheck()->setEnabled(!on);
    for (QWidget* w : {static_cast<QWidget*>(controls_.fullScreenCheck()), static_cast<QWidget*>(controls_.repeatSpin()),
                       static_cast<QWidget*>(controls_.separationSpin()), static_cast<QWidget*>(controls_.repeatModeBox())})
        w->setEnabled(!on);
    player.SetPlayingState(false);
    controls_.ditDahCheck()->setEnabled(!on);
    controls_.ditDahLine()->setVisible(!on && controls_.ditDahCheck()->isChecked());
    player.StopPlayback();
}

void TestMode::enterMode()
{
    // Text files are not tested.
    controls_.fileSetRadio()->setEnabled(false);
    if (controls_.fileSetRadio()->isChecked())
        controls_.randomSetRadio()->setChecked(true);
    controls_.selfTestToggle()->setText(tr("End Test"));
    controls_.selfTestToggle()->setToolTip(tr("End Test"));

    // Unchecking "Confuse" lets it give back the Repeat and Separation it had
    // taken, so what is kept below are the user's own values.
    keptConfused_ = controls_.confuseCheck()->isChecked();
    controls_.confuseCheck()->setChecked(false);
    controls_.confuseCheck()->setEnabled(false);
    keptRepeat_ = controls_.repeatSpin()->value();
    keptSeparation_ = controls_.separationSpin()->value();
    // Each item once, and no pause after it: the answer phase follows at once.
    controls_.repeatSpin()->setValue(1);
    controls_.separationSpin()->setValue(0);
    controls_.fullScreenCheck()->setChecked(false);

    controls_.selectDoneButton()->click();
    controls_.customPanel()->hide();

    controls_.setPanelHeight(kTestPanelHeight);
    controls_.testScore().BtnResetScoreClick();
}

void TestMode::leaveMode()
{
    controls_.selfTestToggle()->setText(tr("Self Test"));
    controls_.selfTestToggle()->setToolTip(tr("Begin your challenge"));
    controls_.setPanelHeight(controls_.normalPanelHeight());
    controls_.repeatSpin()->setValue(keptRepeat_);
    controls_.separationSpin()->setValue(keptSeparation_);
    controls_.confuseCheck()->setChecked(keptConfused_);
    controls_.confuseCheck()->setEnabled(true);
    // Ends a run that is still going.
    controls_.startTestToggle()->setChecked(false);
    controls_.fileSetRadio()->setEnabled(true);
}

void TestMode::ToggleBoxStartTestChange()
{
    controls_.answerBox()->setEnabled(controls_.startTestToggle()->isChecked());
}

void TestMode::ToggleBoxStartTestClick()
{
    QPushButton* go = controls_.startTestToggle();
    if (go->isChecked()) {
        go->setText(QStringLiteral("||"));
        keptStartHint_ = go->toolTip();
        go->setToolTip(tr("Stop test"));
        setFontColor(controls_.testResultPanel(), kPanelWhite);
        controls_.testResultPanel()->setText(tr("Please type in"));
        controls_.focusAnswerBox();
        // Returns when the run is over: a release of "Go" runs nested inside it.
        controls_.playSelectedSet();
    } else {
        controls_.setAnswerTimerRunning(false);
        // An answer being awaited ends now and is not counted.
        controls_.setTimerDone(true);
        go->setToolTip(keptStartHint_);
        go->setText(tr("Go"));
        controls_.testResultPanel()->setText(tr("Ready?"));
        setFontColor(controls_.testResultPanel(), kPanelYellow);
        controls_.itemPlayback().StopPlayback();
    }
    // The next run numbers its answers on from the rows already listed.
    controls_.testScore().AttemptCount = controls_.testScore().resultRows();
}

}  // namespace ditmora::selftest
