/*
 * Runs the answer phase of a self test for one played item. It waits until the item has been
 * heard, starts the timeout and the countdown, then loops awaiting a typed answer and serving F7
 * repeats until the answer is complete, time runs out or the run stops. The answer is then judged,
 * logged, spoken and scored as correct, timed out or wrong, and a wrong answer may replay the item
 * for a retry. Buttons, keys in the answer field, the wait spin box and Timer4 drive the flags and
 * countdown the loop reads.
 */
#include "selftest/AnswerFlow.h"

#include "audio/Beep.h"
#include "common/EventWait.h"
#include "player/ItemPlayer.h"
#include "selftest/AnswerRules.h"
#include "selftest/AnswerValidator.h"
#include "selftest/PanelColors.h"
#include "selftest/ScoreBoard.h"
#include "selftest/ScoreRules.h"
#include "selftest/SelfTestLog.h"
#include "selftest/SpokenResults.h"
#include "speech/Speech.h"
#include "ui/FormMain.h"
#include "ui/Messages.h"

#include <QElapsedTimer>
#include <QKeyEvent>

#include <utility>

namespace ditmora::selftest {

AnswerFlow::AnswerFlow(ui::FormMain& form) : QObject(&form), form_(form)
{
    // The event filter lets keyDown see keys typed into the answer field before the field does.
    form.EditSelfTest->setValidator(new AnswerValidator(form.EditSelfTest));
    form.EditSelfTest->installEventFilter(this);
    connect(form.EditSelfTest, &QLineEdit::textChanged, this, &AnswerFlow::EditSelfTestChange);
    connect(form.BtnF7, &QPushButton::clicked, this, &AnswerFlow::BtnF7Click);
    connect(form.SpinEditTestWait, &QSpinBox::valueChanged, this, &AnswerFlow::SpinEditTestWaitChange);
    connect(form.Timer4, &QTimer::timeout, this, &AnswerFlow::Timer4Timer);
}

void AnswerFlow::AnswerPhase(const QString& item, bool ShowWhole)
{
    // The countdown starts once the item has been heard. F7 pressed while it was
    // still sounding is dropped here.
    form_.itemPlayer->WaitUntilHeard();
    QElapsedTimer sinceHeard;
    sinceHeard.start();
    // Reading and clearing the flag in one step means only the first phase after a retry replay is
    // logged as a retry.
    const bool retry = std::exchange(retryNext_, false);
    form_.Setfocusontext();
    RepeatRequest = false;
    form_.TimerDone = false;

    const int timeout = form_.SpinEditTestWait->value();
    // The timeout is stopped, given the spin box value in milliseconds, and started again.
    form_.Timer2->setEnabled(false);
    form_.Timer2->setInterval(timeout * 1000);
    form_.Timer2->setEnabled(true);
    QLabel* panel = form_.PanelTestResult;
    panel->clear();
    setFontColor(panel, kPanelWhite);
    panel->setText(QStringLiteral("Please type in"));
    AnswerCountdown = timeout;
    form_.Timer4->setEnabled(true);

    awaitAnswer(item);
    const int answerMs = int(sinceHeard.elapsed());

    form_.BtnF7->setEnabled(false);
    form_.TimerDone = true;
    form_.GroupBoxTestIO->setTitle(QString());
    form_.StaticTextShow->clear();
    // A run stopped while the answer was awaited counts nothing for this item.
    if (!form_.ToggleBoxStartTest->isChecked() || form_.StopRequested) {
        setFontColor(panel, kPanelYellow);
        panel->setText(QStringLiteral("Ready?"));
        return;
    }

    ScoreBoard& score = *form_.scoreBoard;
    // The count is raised before judging, so each row carries this attempt's number.
    const int attempt = ++score.AttemptCount;
    const QString answer = form_.EditSelfTest->text();
    const Verdict verdict = Judge(answer, item);
    // The log also learns whether a wrong answer is about to be played back to the user.
    if (form_.selfTestLog)
        form_.selfTestLog->answered(item, answer, verdict, answerMs, retry,
                                    verdict == Verdict::Wrong && form_.ChkListenError->isChecked());
    form_.spokenResults->speakVerdict(verdict, item);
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
    score.refreshScore();
    form_.Setfocusontext();
}

void AnswerFlow::awaitAnswer(const QString& item)
{
    // A run started inside this wait (a change of source) has waits of its own.
    const bool outerWaiting = waiting_;
    waiting_ = true;
    // reference carries the big display's state from one pass to the next through NextBigPrompt.
    int reference = AnswerCountdown;
    pumpEvents();
    for (;;) {
        form_.GroupBoxTestIO->setTitle(CountdownLine(AnswerCountdown));
        // The button is re-enabled on each pass because a click on F7 disables it until the loop
        // comes round again.
        form_.BtnF7->setEnabled(true);
        if (form_.ChkBigDisplay->isChecked()) {
            const BigPrompt prompt = NextBigPrompt(reference, AnswerCountdown);
            reference = prompt.reference;
            form_.StaticTextShow->setText(prompt.text);
        }
        if (RepeatRequest)
            serveRepeat(item);
        // With Auto Enter an answer ends the wait once it is as long as the item: for item "ABC",
        // "AB" keeps waiting and "ABC" ends it.
        const bool complete =
            form_.ChkAutoEnter->isChecked() && form_.EditSelfTest->text().size() >= item.size();
        if (complete || form_.TimerDone || form_.StopRequested)
            break;
        // Sleeps until a key, a click or a tick arrives.
        waitForEvents();
    }
    // Restoring rather than clearing keeps an outer wait marked as waiting after a nested run
    // returns.
    waiting_ = outerWaiting;
}

void AnswerFlow::serveRepeat(const QString& item)
{
    QLabel* panel = form_.PanelTestResult;
    panel->setText(QStringLiteral("?"));
    // The announcement sounds one pitch step away from the item.
    const int position = form_.TrackBarPitch->value();
    form_.TrackBarPitch->setValue(RepeatPitchPosition(position));
    showBig(QStringLiteral("Repeating"));
    holdInput(500);
    if (form_.ChkQuestionMark->isChecked())
        soundHeard(QStringLiteral("?"));
    holdInput(1000);
    panel->setText(QStringLiteral("Please type in"));
    // The timeout is held while the item replays and resumes once the item has been heard.
    form_.Timer2->setEnabled(false);
    form_.TrackBarPitch->setValue(position);
    holdInput(500);
    soundHeard(item);
    // The whole timeout again; the countdown runs on from where it stood.
    form_.Timer2->setEnabled(true);
    RepeatRequest = false;
}

void AnswerFlow::answeredCorrectly(int attempt, const QString& item)
{
    ScoreBoard& score = *form_.scoreBoard;
    setFontColor(form_.PanelTestResult, kPanelLime);
    form_.PanelTestResult->setText(QStringLiteral("Correct!"));
    // Whole seconds counted down since the phase began, repeats included.
    const int seconds = form_.SpinEditTestWait->value() - AnswerCountdown;
    score.addResultRow(attempt, item, CorrectResultText(seconds));
    score.CorrectSeconds += seconds;
    ++score.CorrectCount;
    // Only a correct answer breaks a run of timeouts; a wrong one leaves the streak as it is.
    TimeoutStreak = 0;
    showBig(QStringLiteral("Correct!"));
    form_.itemPlayer->TimedWait(1500);
    form_.EditSelfTest->clear();
}

void AnswerFlow::timedOut(int attempt, const QString& item)
{
    const QString timeout = QStringLiteral("Timeout");
    setFontColor(form_.PanelTestResult, kPanelRed);
    showBig(timeout);
    form_.PanelTestResult->setText(timeout);
    form_.scoreBoard->addResultRow(attempt, item, timeout);
    const bool voice = form_.chkVoice->isChecked();
    if (voice)
        form_.speech->SpeakText(timeout);
    // The eleventh timeout in a row asks whether the user is still there, and the streak then
    // starts again from 0.
    if (++TimeoutStreak > 10) {
        const QString prompt = QStringLiteral("Are you still there?");
        showBig(QStringLiteral("Tired?"));
        if (voice)
            form_.speech->SpeakText(prompt);
        ui::showMessage(&form_, prompt);
        TimeoutStreak = 0;
    }
    form_.itemPlayer->TimedWait(500);
}

void AnswerFlow::answeredWrongly(int attempt, const QString& item, const QString& answer, bool showWhole)
{
    player::ItemPlayer& player = *form_.itemPlayer;
    QLabel* panel = form_.PanelTestResult;
    setFontColor(panel, kPanelRed);
    panel->setText(QStringLiteral("Error!"));
    audio::beep(form_.audio());
    player.TimedWait(1000);
    // With Listen Error the typed answer is played, so the user hears what they sent.
    if (form_.ChkListenError->isChecked()) {
        const QString heard = answer + QStringLiteral(" is:");
        showBig(heard);
        panel->setText(heard);
        player.TimedWait(1000);
        soundHeard(answer);
        player.TimedWait(1000);
    }
    form_.scoreBoard->addResultRow(attempt, item, answer);
    // Without Auto Enter the wrong answer stays, for the user to correct.
    if (form_.ChkAutoEnter->isChecked())
        form_.EditSelfTest->clear();
    if (!form_.ChkRetry->isChecked())
        return;
    showBig(QStringLiteral("Try again"));
    player.TimedWait(1000);
    setFontColor(panel, kPanelWhite);
    panel->setText(QStringLiteral("Try again"));
    if (form_.ChkAutoEnter->isChecked())
        form_.EditSelfTest->clear();
    player.TimedWait(1500);
    // The score is refreshed before the replay, so the score shown during the retry already counts
    // this wrong attempt.
    form_.scoreBoard->refreshScore();
    // The item again, ending in an answer phase of its own with its own row.
    retryNext_ = true;
    player.PlayItem(item, showWhole);
    // The flag is cleared again in case the replay ended without an answer phase taking it.
    retryNext_ = false;
}

void AnswerFlow::showBig(const QString& text)
{
    if (form_.ChkBigDisplay->isChecked())
        form_.StaticTextShow->setText(text);
}

void AnswerFlow::soundHeard(const QString& text)
{
    // Nothing is played once a stop is requested, so a stop is not held up by playback.
    if (form_.StopRequested)
        return;
    form_.itemPlayer->PlayPlain(text);
    form_.itemPlayer->WaitUntilHeard();
}

void AnswerFlow::holdInput(int ms)
{
    if (!form_.StopRequested)
        waitWithoutUserInput(ms);
}

void AnswerFlow::BtnF7Click()
{
    RepeatRequest = true;
    // The button stays off until the next pass of the await loop.
    form_.BtnF7->setEnabled(false);
}

void AnswerFlow::SpinEditTestWaitChange()
{
    QSpinBox* box = form_.SpinEditTestWait;
    const int value = box->value();
    // The ends of the range are marked by a beep.
    if (value == box->minimum() || value == box->maximum())
        audio::beep(form_.audio());
    // The countdown starts over at the new value, even outside a wait.
    AnswerCountdown = value;
    // An answer being awaited starts its timeout anew with the new value.
    if (waiting_) {
        form_.Timer2->setEnabled(false);
        form_.Timer2->setInterval(value * 1000);
        form_.Timer2->setEnabled(true);
    }
    form_.Setfocusontext();
}

void AnswerFlow::Timer4Timer()
{
    // Each tick takes one from the countdown that the await loop shows and that answeredCorrectly
    // subtracts.
    --AnswerCountdown;
}

void AnswerFlow::EditSelfTestChange()
{
    form_.PanelTestResult->setText(form_.EditSelfTest->text());
}

bool AnswerFlow::keyDown(int key)
{
    // Returning true consumes the key, so F7, Enter and Escape never reach the answer field.
    switch (key) {
    case Qt::Key_F7:
        RepeatRequest = true;
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With "Auto Enter" the answer goes in by its length; Enter does nothing.
        if (!form_.ChkAutoEnter->isChecked() && !form_.EditSelfTest->text().isEmpty())
            form_.TimerDone = true;
        return true;
    case Qt::Key_Escape:
        // Skips an empty answer; a typed one is judged as it stands.
        form_.TimerDone = true;
        return true;
    default:
        return false;
    }
}

bool AnswerFlow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the answer field go to keyDown; anything else takes the default path.
    if (watched == form_.EditSelfTest && event->type() == QEvent::KeyPress)
        return keyDown(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(watched, event);
}

}  // namespace ditmora::selftest
