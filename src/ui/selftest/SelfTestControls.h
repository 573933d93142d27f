#pragma once

#include "selftest/SpokenResults.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTimer;
class QWidget;

namespace ditmora::player {
class ItemPlayer;
}

namespace ditmora::selftest {

class ScoreBoard;
class SelfTestLog;
// What the self test reads and calls in the window that hosts it: its own
// group of controls, the window's controls it locks or resets during a test,
// the program-wide flags and the players. Every control is read when it is
// needed, never copied. Its sound, its voice and its score are what the spoken
// results take too.
class SelfTestControls : public SpokenResultsHost {
public:
    // The parent of the test's messages.
    virtual QWidget* dialogParent() = 0;

    // --- The test's own controls ------------------------------------------------
    virtual QPushButton* selfTestToggle() = 0;       // "Self Test"
    virtual QPushButton* startTestToggle() = 0;      // "Go"
    virtual QGroupBox* testBox() = 0;
    virtual QGroupBox* testAnswerBox() = 0;          // its title shows the countdown
    virtual QLineEdit* answerBox() = 0;
    virtual QSpinBox* answerWaitSpin() = 0;          // seconds for an answer
    virtual QPushButton* repeatButton() = 0;         // F7
    virtual QLabel* testResultPanel() = 0;
    virtual QCheckBox* showResultsCheck() = 0;
    virtual QCheckBox* listenErrorCheck() = 0;
    virtual QCheckBox* retryCheck() = 0;
    virtual QCheckBox* autoEnterCheck() = 0;
    virtual QCheckBox* bigDisplayCheck() = 0;
    virtual QCheckBox* questionMarkCheck() = 0;
    virtual QGroupBox* scoreBox() = 0;
    virtual QLabel* scorePanel() = 0;
    virtual QPushButton* resetScoreButton() = 0;
    virtual QTableWidget* resultsTable() = 0;

    // --- The window's controls a test reads, locks or resets ---------------------
    virtual QLabel* bigText() = 0;                   // the big display
    virtual QLabel* ditDahLine() = 0;
    virtual QCheckBox* ditDahCheck() = 0;
    virtual QCheckBox* hideTextCheck() = 0;
    virtual QCheckBox* fullScreenCheck() = 0;
    virtual QCheckBox* confuseCheck() = 0;
    virtual QCheckBox* voiceCheck() = 0;
    virtual QSpinBox* speedSpin() = 0;
    virtual QSpinBox* repeatSpin() = 0;
    virtual QSpinBox* separationSpin() = 0;
    virtual QGroupBox* repeatModeBox() = 0;
    virtual QSlider* pitchSlider() = 0;
    virtual QLineEdit* typedText() = 0;
    virtual QPushButton* playTextButton() = 0;
    virtual QPushButton* playSetButton() = 0;
    virtual QPushButton* selectDoneButton() = 0;
    virtual QGroupBox* customPanel() = 0;
    virtual QRadioButton* randomSetRadio() = 0;
    virtual QRadioButton* sequenceSetRadio() = 0;
    virtual QRadioButton* fileSetRadio() = 0;
    // The boxes of the random set, in the order the window shows them.
    virtual QList<QCheckBox*> randomSetChecks() = 0;

    // --- Program-wide state and timers --------------------------------------------
    virtual bool stopRequested() const = 0;
    // Set when the answer timer runs out (or an answer is given), cleared when it starts.
    virtual bool timerDone() const = 0;
    virtual void setTimerDone(bool done) = 0;
    virtual void setAnswerTimerRunning(bool on) = 0;
    virtual void setAnswerTimeout(int ms) = 0;
    // The one-second countdown tick.
    virtual QTimer* countdownTimer() = 0;
    virtual void setCountdownRunning(bool on) = 0;
    // The lower panel's height; the test's group shows in a taller one.
    virtual void setPanelHeight(int px) = 0;
    virtual int normalPanelHeight() const = 0;
    virtual void focusAnswerBox() = 0;

    // --- What plays and keeps score ------------------------------------------------
    virtual player::ItemPlayer& itemPlayback() = 0;
    // Plays the chosen random or sequence set; returns when the run is over.
    virtual void playSelectedSet() = 0;
    virtual ScoreBoard& testScore() = 0;
    // Null while the learner's history is not kept.
    virtual SelfTestLog* testLog() = 0;
    virtual SpokenResults& testSpokenResults() = 0;

protected:
    ~SelfTestControls() = default;
};

}  // namespace ditmora::selftest
