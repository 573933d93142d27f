/*
 * Runs the answer half of a self-test item. After the item is heard, it arms the answer timeout
 * and the countdown, then loops on events until the answer is complete, time runs out or a stop is
 * requested. It then judges, logs, speaks and scores the answer. The F7 button, keys in the answer
 * box, countdown ticks and the wait spin box only set flags or counters (RepeatRequest,
 * AnswerCountdown, timer-done) that the wait loop reads on its next pass. A wrong answer with
 * Retry checked replays the item through the item player while retryNext_ is set, so the next
 * answer phase is logged as a retry.
 */
#include "ui/selftest/AnswerFlow.h"

#include "audio/Beep.h"
#include "loop/EventWait.h"
#include "player/ItemPlayer.h"
#include "selftest/AnswerRules.h"
#include "selftest/ScoreRules.h"
#include "selftest/SelfTestLog.h"
#include "selftest/SpokenResults.h"
#include "widgets/Messages.h"
#include "ui/selftest/AnswerValidator.h"
#include "ui/selftest/PanelColors.h"
#include "ui/selftest/ScoreBoard.h"
#include "ui/selftest/SelfTestControls.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <utility>

namespace ditmora::selftest {

AnswerFlow::AnswerFlow(SelfTestControls& controls, QObject* parent) : QObject(parent), controls_(controls)
{
    // The answer box is the validator's parent, so the validator lives and dies with the box.
    controls.answerBox()->setValidator(new AnswerValidator(controls.answerBox()));
    controls.answerBox()->installEventFilter(this);
    connect(controls.answerBox(), &QLineEdit::textChanged, this, &AnswerFlow::EditSelfTestChange);
    connect(controls.repeatButton(), &QPushButton::clicked, this, &AnswerFlow::BtnF7Click);
    connect(controls.answerWaitSpin(), &QSpinBox::valueChanged, this, &AnswerFlow::SpinEditTestWaitChange);
    connect(controls.countdownTimer(), &QTimer::timeout, this, &AnswerFlow::Timer4Timer);
}

void AnswerFlow::AnswerPhase(const QString& item, bool ShowWhole)
{
    // The countdown starts once the item has been heard. F7 pressed while it was
    // still sounding is dropped here.
    controls_.itemPlayback().WaitUntilHeard();
    QElapsedTimer sinceHeard;
    sinceHeard.start();
    // std::exchange reads and clears the flag in one step, so only the first phase after
    // answeredWrongly set it is logged as a retry.
    const bool retry = std::exchange(retryNext_, false);
    controls_.focusAnswerBox();
    RepeatRequest = false;
    controls_.setTimerDone(false);

    const int timeout = controls_.answerWaitSpin()->value();
    // Stopping the timer before setting the timeout makes it start again from zero; a wait of 8
    // seconds gives 8000 ms.
    controls_.setAnswerTimerRunning(false);
    controls_.setAnswerTimeout(timeout * 1000);
    controls_.setAnswerTimerRunning(true);
    QLabel* panel = controls_.testResultPanel();
    panel->clear();
    setFontColor(panel, kPanelWhite);
    panel->setText(tr("Please type in"));
    // The countdown starts at the full timeout in whole seconds, and each Timer4Timer tick lowers
    // it by one.
    AnswerCountdown = timeout;
    controls_.setCountdownRunning(true);

    awaitAnswer(item);
    // Measured from the end of hearing to the end of the wait, so time spent on repeats is
    // included.
    const int answerMs = int(sinceHeard.elapsed());

    controls_.repeatButton()->setEnabled(false);
    controls_.setTimerDone(true);
    controls_.testAnswerBox()->setTitle(QString());
    controls_.bigText()->clear();
    // A run stopped while the answer was awaited counts nothing for this item.
    if (!controls_.startTestToggle()->isChecked() || controls_.stopRequested()) {
        setFontColor(panel, kPanelYellow);
        panel->setText(tr("Ready?"));
        return;
    }

    ScoreBoard& score = controls_.testScore();
    // The attempt number is raised before judging, so a retry of the same item gets the next
    // number and a row of its own.
    const int attempt = ++score.AttemptCount;
    const QString answer = controls_.answerBox()->text();
    const Verdict verdict = Judge(answer, item);
    if (SelfTestLog* log = controls_.testLog())
        log->answered(item, answer, verdict, answerMs, retry,
                      verdict == Verdict::Wrong && controls_.listenErrorCheck()->isChecked());
    controls_.testSpokenResults().speakVerdict(verdict, item);
    switch (verdict) {
    case Verdict::Correct:
        answeredCorrectly(attempt, item);
        break;
    case Verdict::Timeout:
        timedOut(attempt, item);
        break;
    case Verdict::Wrong:
        answeredWrongly(attempt, item, answer, ShowWhole);
        break;
    }
    // Runs after the verdict handlers because they add the row and update the counters the score
    // shows.
    score.refreshScore();
    controls_.focusAnswerBox();
}

void AnswerFlow::awaitAnswer(const QString& item)
{
    // A run started inside this wait (a change of source) has waits of its own.
    const bool outerWaiting = waiting_;
    waiting_ = true;
    // Holds the countdown value that NextBigPrompt last answered against; each prompt hands back
    // the next one.
    int reference = AnswerCountdown;
    pumpEvents();
    for (;;) {
        controls_.testAnswerBox()->setTitle(CountdownLine(AnswerCountdown));
        controls_.repeatButton()->setEnabled(true);
        if (controls_.bigDisplayCheck()->isChecked()) {
            const BigPrompt prompt = NextBigPrompt(reference, AnswerCountdown);
            reference = prompt.reference;
            controls_.bigText()->setText(prompt.text);
        }
        if (RepeatRequest)
            serveRepeat(item);
        // With Auto Enter, an item "ab" and two characters typed, the loop ends with no Enter key
        // pressed.
        const bool complete =
            controls_.autoEnterCheck()->isChecked() && controls_.answerBox()->text().size() >= item.size();
        if (complete || controls_.timerDone() || controls_.stopRequested())
            break;
        // Sleeps until a key, a click or a tick arrives.
        waitForEvents();
    }
    // Restores the outer value instead of clearing it, so an enclosing wait still counts as
    // waiting for SpinEditTestWaitChange.
    waiting_ = outerWaiting;
}

void AnswerFlow::serveRepeat(const QString& item)
{
    QLabel* panel = controls_.testResultPanel();
    panel->setText(QStringLiteral("?"));
    // The announcement sounds one pitch step away from the item.
    const int position = controls_.pitchSlider()->value();
    // The old position is kept in a local and put back before the item replays.
    controls_.pitchSlider()->setValue(RepeatPitchPosition(position));
    showBig(tr("Repeating"));
    holdInput(500);
    if (controls_.questionMarkCheck()->isChecked())
        soundHeard(QStringLiteral("?"));
    holdInput(1000);
    panel->setText(tr("Please type in"));
    // The timer is stopped while the item replays, so the replay does not use up the answer time.
    controls_.setAnswerTimerRunning(false);
    controls_.pitchSlider()->setValue(position);
    holdInput(500);
    soundHeard(item);
    // The whole timeout again; the countdown runs on from where it stood.
    controls_.setAnswerTimerRunning(true);
    RepeatRequest = false;
}

void AnswerFlow::answeredCorrectly(int attempt, const QString& item)
{
    ScoreBoard& score = controls_.testScore();
    setFontColor(controls_.testResultPanel(), kPanelLime);
    controls_.testResultPanel()->setText(tr("Correct!"));
    // Whole seconds counted down since the phase began, repeats included.
    const int seconds = controls_.answerWaitSpin()->value() - AnswerCountdown;
    score.addResultRow(attempt, item, CorrectResultText(seconds));
    score.CorrectSeconds += seconds;
    ++score.CorrectCount;
    TimeoutStreak = 0;
    showBig(tr("Correct!"));
    controls_.itemPlayback().TimedWait(1500);
    controls_.answerBox()->clear();
}

void AnswerFlow::timedOut(int attempt, const QString& item)
{
    const QString timeout = TimeoutResultText();
    setFontColor(controls_.testResultPanel(), kPanelRed);
    showBig(timeout);
    controls_.testResultPanel()->setText(timeout);
    controls_.testScore().addResultRow(attempt, item, timeout);
    const bool voice = controls_.voiceCheck()->isChecked();
    if (voice)
        controls_.speakText(timeout);
    // Only a correct answer resets the streak; wrong answers leave it as it is. The 11th timeout
    // in a row shows the message, then the count starts over.
    if (++TimeoutStreak > 10) {
        const QString prompt = tr("Are you still there?");
        showBig(tr("Tired?"));
        if (voice)
            controls_.speakText(prompt);
        ui::showMessage(controls_.dialogParent(), prompt);
        TimeoutStreak = 0;
    }
    controls_.itemPlayback().TimedWait(500);
}

void AnswerFlow::answeredWrongly(int attempt, const QString& item, const QString& answer, bool showWhole)
{
    player::ItemPlayer& player = controls_.itemPlayback();
    QLabel* panel = controls_.testResultPanel();
    setFontColor(panel, kPanelRed);
    panel->setText(tr("Error!"));
    audio::beep(controls_.audio());
    player.TimedWait(1000);
    if (controls_.listenErrorCheck()->isChecked()) {
        // An answer "k" shows as "k is:" before it is sounded.
        const QString heard = tr("%1 is:").arg(answer);
        showBig(heard);
        panel->setText(heard);
        player.TimedWait(1000);
        soundHeard(answer);
        player.TimedWait(1000);
    }
    controls_.testScore().addResultRow(attempt, item, answer);
    // Without Auto Enter the wrong answer stays, for the user to correct.
    if (controls_.autoEnterCheck()->isChecked())
        controls_.answerBox()->clear();
    // Without Retry the item ends here, with its row added and no replay.
    if (!controls_.retryCheck()->isChecked())
        return;
    showBig(tr("Try again"));
    player.TimedWait(1000);
    setFontColor(panel, kPanelWhite);
    panel->setText(tr("Try again"));
    if (controls_.autoEnterCheck()->isChecked())
        controls_.answerBox()->clear();
    player.TimedWait(1500);
    controls_.testScore().refreshScore();
    // The item again, ending in an answer phase of its own with its own row.
    retryNext_ = true;
    // retryNext_ stays true only while PlayItem runs, which is where the nested answer phase reads
    // it.
    player.PlayItem(item, showWhole);
    retryNext_ = false;
}

void AnswerFlow::showBig(const QString& text)
{
    if (controls_.bigDisplayCheck()->isChecked())
        controls_.bigText()->setText(text);
}

void AnswerFlow::soundHeard(const QString& text)
{
    // Once a stop is requested nothing more is played.
    if (controls_.stopRequested())
        return;
    controls_.itemPlayback().PlayPlain(text);
    controls_.itemPlayback().WaitUntilHeard();
}

void AnswerFlow::holdInput(int ms)
{
    // Skips the pause entirely once a stop is requested, so a stopped run does not sit through the
    // remaining pauses.
    if (!controls_.stopRequested())
        waitWithoutUserInput(ms);
}

void AnswerFlow::BtnF7Click()
{
    // The request is served on the wait loop's next pass; the loop enables the button again after
    // serving it.
    RepeatRequest = true;
    controls_.repeatButton()->setEnabled(false);
}

void AnswerFlow::SpinEditTestWaitChange()
{
    QSpinBox* box = controls_.answerWaitSpin();
    const int value = box->value();
    // The ends of the range are marked by a beep.
    if (value == box->minimum() || value == box->maximum())
        audio::beep(controls_.audio());
    // The countdown jumps to the new value even in the middle of a phase.
    AnswerCountdown = value;
    // An answer being awaited starts its timeout anew with the new value.
    if (waiting_) {
        controls_.setAnswerTimerRunning(false);
        controls_.setAnswerTimeout(value * 1000);
        controls_.setAnswerTimerRunning(true);
    }
    controls_.focusAnswerBox();
}

void AnswerFlow::Timer4Timer()
{
    --AnswerCountdown;
}

void AnswerFlow::EditSelfTestChange()
{
    // Mirrors the typed answer in the result panel, replacing its "Please type in" prompt.
    controls_.testResultPanel()->setText(controls_.answerBox()->text());
}

bool AnswerFlow::keyDown(int key)
{
    switch (key) {
    case Qt::Key_F7:
        // Unlike the button, the key leaves the repeat button enabled.
        RepeatRequest = true;
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With "Auto Enter" the answer goes in by its length; Enter does nothing.
        if (!controls_.autoEnterCheck()->isChecked() && !controls_.answerBox()->text().isEmpty())
            controls_.setTimerDone(true);
        return true;
    case Qt::Key_Escape:
        // Skips an empty answer; a typed one is judged as it stands.
        controls_.setTimerDone(true);
        return true;
    default:
        // Other keys go on to the box and its validator.
        return false;
    }
}

bool AnswerFlow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == controls_.answerBox() && event->type() == QEvent::KeyPress)
        return keyDown(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
}

}  // namespace ditmora::selftest
