#pragma once

#include <QObject>
#include <QString>

namespace ditmora::selftest {

class SelfTestControls;

// The answer phase of a test: after each item, the wait for the typed answer
// against a countdown, repeats on request, the judgement with its feedback, the
// result row, and a retry of the item after a wrong answer. Also the answer
// field's keys, the repeat button, the timeout box and the countdown tick.
class AnswerFlow : public QObject {
    Q_OBJECT
public:
    AnswerFlow(SelfTestControls& controls, QObject* parent);

    // Set by F7 and the "?" button; served by the answer wait.
    bool RepeatRequest = false;
    // Seconds left, lowered by the one-second tick whether a test runs or not.
    // It is not reset by a repeat and can pass zero.
    int AnswerCountdown = 0;
    // Timeouts in a row; the eleventh brings a prompt.
    int TimeoutStreak = 0;

    // Waits for, judges and records the answer to `item` (as it was played).
    void AnswerPhase(const QString& item, bool ShowWhole);

    void BtnF7Click();
    void SpinEditTestWaitChange();
    void Timer4Timer();
    void EditSelfTestChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The answer loop: returns once the answer is complete, skipped, submitted or
    // timed out, or the run has stopped.
    void awaitAnswer(const QString& item);
    void serveRepeat(const QString& item);
    void answeredCorrectly(int attempt, const QString& item);
    void timedOut(int attempt, const QString& item);
    void answeredWrongly(int attempt, const QString& item, const QString& answer, bool showWhole);
    // Writes on the big display when "Big display" is checked.
    void showBig(const QString& text);
    // Sounds a text without display and returns once it has been heard; nothing
    // sounds once a stop was asked for.
    void soundHeard(const QString& text);
    // The blocking waits of a repeat; none is started once a stop was asked for.
    void holdInput(int ms);
    bool keyDown(int key);

    SelfTestControls& controls_;
    // True while the answer loop waits: only then does a new timeout restart the
    // answer timer (otherwise that timer times the program's pauses).
    bool waiting_ = false;
    // The next answer phase is a retry of the item just answered wrongly.
    bool retryNext_ = false;
};

}  // namespace ditmora::selftest
