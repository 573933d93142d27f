#pragma once

#include "ui/custom/CustomControls.h"
#include "ui/selftest/SelfTestControls.h"
#include "speech/SpeechControls.h"
#include "widgets/ColorButton.h"
#include "ui/ProgramTimer.h"
#include "ui/MainWindow.h"
#include "update/UpdateHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>

#include <memory>

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::app {
class Lifecycle;
}

namespace ditmora::course {
class CourseEvents;
}

namespace ditmora::speech {
class Speech;
}

namespace ditmora::update {
class Updater;
}

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::selftest {
class AnswerFlow;
class SelfTestLog;
class ScoreBoard;
struct ScoreCount;
class SpokenResults;
class TestMode;
}

namespace ditmora::player {
class CharPlayer;
class ItemPlayer;
class SelectionList;
class SetDispatcher;
class StepScheduler;
class RandomSetPlayer;
class SequencePlayer;
}

namespace ditmora::custom {
class CustomManager;
}

namespace ditmora::ui {

class ArrowButton;
class CheckGroup;
class ColumnFlow;
class Display;
class FormMainPlayers;
class FrmInfo;
class FrmUpdate;
class PracticeMenu;
class SoundControls;
class TextSourceWidgets;

// The main window: it owns every control (each named by its objectName) and the
// program-wide playback flags, and builds the subsystems that wire their handlers
// to the controls. The flows themselves live with their subsystems.
class FormMain : public QWidget,
                 public MainWindow,
                 public custom::CustomControls,
                 public selftest::SelfTestControls,
                 public speech::SpeechControls,
                 public update::UpdateHost {
    Q_OBJECT
public:
    explicit FormMain(audio::AudioEngine& audio, QWidget* parent = nullptr);
    ~FormMain() override;

    static constexpr int NormalPanelHeight = 260;

    audio::AudioEngine& audio() override { return audio_; }

    // --- What the program's entry calls (MainWindow) -------------------------------
    QWidget& widget() override { return *this; }
    update::UpdateHost& updateHost() override { return *this; }
    void adoptDialogs(FrmInfo* about, FrmUpdate* installer, update::Updater* checker) override;
    void closeOnRequest() override;

    // Gives the self-test answer box the keyboard focus when it can take it.
    void Setfocusontext();

    // The window's own background, seen where no control covers it (around the
    // big display in full screen). It is painted by the window itself, never set
    // through the palette, so no control inherits it. An invalid colour means the
    // default.
    void setWindowColor(const QColor& color);
    QColor windowColor() const;

    // --- Program-wide playback state -------------------------------------------
    // True while nothing plays or once a stop was asked for; every playback loop
    // and wait ends when it is set.
    bool StopRequested = true;
    // Set by Timer2's tick, cleared when Timer2 starts.
    bool TimerDone = false;
    int ToneFrequency = 600;
    // Multiplier of the noise amplitude, read by every noise buffer fill.
    double NoiseGain = 0.0;

    // --- Subsystems ----------------------------------------------------------------
    // The window owns its subsystems, declared in the order they are made. They
    // go in the reverse order, newest first, right after the destructor's body
    // and before QWidget's destructor takes the controls down: they watch the
    // controls (event filters) and handle their signals, and taking the controls
    // down sends events (focus, hide) that must find every handler still whole.
    // The self test's log ends the run's sitting before the history it writes
    // to closes. Those that are QObjects also have the window as their parent;
    // each leaves the window's children as it goes, so it is deleted once.
    std::unique_ptr<player::SelectionList> selection;
    // The players' visible steps, each taking effect when its sound is heard.
    std::unique_ptr<player::StepScheduler> steps;
    std::unique_ptr<Display> display;
    // What the players read and call in the window (FormMainPlayers.cpp); the
    // players hold on to it, so it goes after them.
    std::unique_ptr<FormMainPlayers> playerControls;
    std::unique_ptr<player::CharPlayer> charPlayer;
    std::unique_ptr<player::ItemPlayer> itemPlayer;
    std::unique_ptr<TextSourceWidgets> textSources;
    std::unique_ptr<player::RandomSetPlayer> randomSets;
    std::unique_ptr<player::SequencePlayer> sequences;
    std::unique_ptr<player::SetDispatcher> setDispatcher;
    std::unique_ptr<SoundControls> soundControls;
    std::unique_ptr<speech::Speech> speech;
    std::unique_ptr<custom::CustomManager> customManager;
    // The learner's history (answers of every practice mode) and the self
    // test's part in it.
    std::unique_ptr<stats::LearnerHistory> history;
    std::unique_ptr<selftest::SelfTestLog> selfTestLog;
    std::unique_ptr<selftest::ScoreBoard> scoreBoard;
    std::unique_ptr<selftest::AnswerFlow> answerFlow;
    std::unique_ptr<selftest::TestMode> testMode;
    std::unique_ptr<app::Lifecycle> lifecycle;
    // The menu bar that opens the learning windows beside the main controls.
    std::unique_ptr<PracticeMenu> practiceMenu;
    // The About dialog and the updater with its dialog, children of the window,
    // handed over by the program after the window is made (adoptDialogs); a
    // window without them runs its start-up without either.
    FrmInfo* frmInfo = nullptr;
    FrmUpdate* frmUpdate = nullptr;
    update::Updater* updater = nullptr;
    // The control panel's columns, wrapped into rows when the panel is narrow
    // (owned by the panel's scroll area).
    ColumnFlow* panelColumns = nullptr;
    // Says the self test's verdicts when asked to (made by makeAccessible, a
    // child of the window).
    selftest::SpokenResults* spokenResults = nullptr;

    // --- Display -------------------------------------------------------------------
    QLabel* StaticDescText = nullptr;
    QLabel* StaticTextShow = nullptr;
    QLabel* StaticTextDitDah = nullptr;
    QGroupBox* GroupBoxCusContainer = nullptr;
    QWidget* PanelMain = nullptr;

    // --- Custom manager (inside GroupBoxCusContainer) ----------------------------
    CheckGroup* CheckGroupCustom = nullptr;
    CheckGroup* CheckGroupSelected = nullptr;
    QGroupBox* GroupBoxCustom = nullptr;
    QComboBox* CmbCustomManager = nullptr;
    QCheckBox* ChkShowSelected = nullptr;
    QCheckBox* ChkPreLsn = nullptr;
    ArrowButton* Arrow1 = nullptr;
    ArrowButton* Arrow2 = nullptr;
    QPushButton* BtnClearSelected = nullptr;
    QCheckBox* ChkConfused = nullptr;
    QPushButton* BtnSelectDone = nullptr;

    // --- Parameters, repeat mode, typed text -------------------------------------
    QGroupBox* GroupBoxValue = nullptr;
    QSpinBox* SpinEditSpeed = nullptr;
    QSpinBox* SpinEditRpt = nullptr;
    QSpinBox* SpinEditSeparation = nullptr;
    QGroupBox* GroupBoxRpt = nullptr;
    QRadioButton* RadioButtonRptTxt = nullptr;
    QRadioButton* RadioButtonRptChar = nullptr;
    QGroupBox* GroupBoxText = nullptr;
    QLineEdit* EditText = nullptr;
    QPushButton* BtnPlayText = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // --- Set panels ------------------------------------------------------------------
    QGroupBox* GroupBoxRnd = nullptr;
    QCheckBox* ChkLtr = nullptr;
    QCheckBox* ChkNum = nullptr;
    QCheckBox* ChkSpc = nullptr;
    QCheckBox* ChkGroup = nullptr;
    QCheckBox* ChkSerial = nullptr;
    QCheckBox* ChkQcode = nullptr;
    QCheckBox* ChkAbv = nullptr;
    QCheckBox* ChkCall = nullptr;
    QCheckBox* ChkPrefix = nullptr;
    QCheckBox* ChkConj = nullptr;
    QCheckBox* ChkCustom = nullptr;
    QSpinBox* SpinEditGroupLen = nullptr;

    QGroupBox* GroupBoxSeq = nullptr;
    QCheckBox* ChkSeq1 = nullptr;
    QCheckBox* ChkSeq2 = nullptr;
    QCheckBox* ChkSeq3 = nullptr;
    QCheckBox* ChkSeq4 = nullptr;
    QCheckBox* ChkSeq5 = nullptr;
    QCheckBox* ChkSeq6 = nullptr;
    QCheckBox* ChkSeq7 = nullptr;
    QCheckBox* ChkSeq8 = nullptr;
    QCheckBox* ChkAlphabet = nullptr;
    QCheckBox* ChkSeqNumber = nullptr;
    QCheckBox* ChkSeqSpc = nullptr;
    QCheckBox* ChkSeqCustom = nullptr;

    QGroupBox* GroupBoxFile = nullptr;
    QPushButton* BtnFile = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* ChkSplitFile = nullptr;

    QGroupBox* GroupBoxSetSelect = nullptr;
    QRadioButton* RadioButtonRndTest = nullptr;
    QRadioButton* RadioButtonSeqTest = nullptr;
    QRadioButton* RadioButtonFile = nullptr;
    QPushButton* BtnPlaySelected = nullptr;

    QLabel* imgHeadP = nullptr;
    QLabel* imgHeadP1 = nullptr;
    QLabel* LabelStatus = nullptr;

    // --- Sound -----------------------------------------------------------------------
    QGroupBox* GroupBoxVerticalKey = nullptr;
    QSlider* TrackBarStraight = nullptr;
    QLabel* Panel1 = nullptr;
    QSpinBox* SpinEditQRN = nullptr;
    QGroupBox* GroupBoxTone = nullptr;
    QSlider* TrackBarPitch = nullptr;
    QCheckBox* ChkRndTone = nullptr;
    QGroupBox* GroupBoxVolume = nullptr;
    QSlider* TrackBarVolume = nullptr;
    QCheckBox* chkVoice = nullptr;

    // --- View ------------------------------------------------------------------------
    QGroupBox* GroupBoxColor = nullptr;
    ColorButton* ColorBtnFont = nullptr;
    ColorButton* ColorBtnBackG = nullptr;
    QGroupBox* GroupBoxOpt = nullptr;
    QCheckBox* ChkFullScreen = nullptr;
    QCheckBox* ChkHideText = nullptr;
    QCheckBox* ChkHypnotic = nullptr;
    QCheckBox* ChkSynesthetic = nullptr;
    QCheckBox* ChkDitDah = nullptr;

    // --- Buttons -----------------------------------------------------------------------
    QPushButton* btnStop = nullptr;
    QPushButton* ToggleSelfTest = nullptr;
    QPushButton* BtnInfo = nullptr;
    QPushButton* BtnExit = nullptr;

    // --- Self test ---------------------------------------------------------------------
    QGroupBox* GroupBoxTest = nullptr;
    QGroupBox* GroupBoxTestIO = nullptr;
    QPushButton* ToggleBoxStartTest = nullptr;
    QLineEdit* EditSelfTest = nullptr;
    QSpinBox* SpinEditTestWait = nullptr;
    QPushButton* BtnF7 = nullptr;
    QLabel* PanelTestResult = nullptr;
    QGroupBox* GroupBoxTestOPT = nullptr;
    QCheckBox* ChkShowResults = nullptr;
    QCheckBox* ChkListenError = nullptr;
    QCheckBox* ChkRetry = nullptr;
    QCheckBox* ChkAutoEnter = nullptr;
    QCheckBox* ChkBigDisplay = nullptr;
    QCheckBox* ChkQuestionMark = nullptr;
    QGroupBox* GroupBoxScore = nullptr;
    QLabel* PanelScore = nullptr;
    QPushButton* BtnResetScore = nullptr;
    QTableWidget* StringGrid1 = nullptr;

    // --- Timers ------------------------------------------------------------------------
    ProgramTimer* Timer1 = nullptr;  // random pitch, 10 s
    ProgramTimer* Timer2 = nullptr;  // pauses and the answer timeout
    ProgramTimer* Timer3 = nullptr;  // housekeeping, 30 ms
    ProgramTimer* Timer4 = nullptr;  // answer countdown, 1 s

    // --- What the flows read and call (FormMainFlows.cpp) ---------------------------
    QWidget* dialogParent() override { return this; }
    bool stopRequested() const override { return StopRequested; }
    void setStopRequested(bool stop) override { StopRequested = stop; }

    player::SelectionList& selectionList() override;
    QGroupBox* customPanel() override { return GroupBoxCusContainer; }
    CheckGroup* customPage() override { return CheckGroupCustom; }
    CheckGroup* selectedView() override { return CheckGroupSelected; }
    QComboBox* pageChoice() override { return CmbCustomManager; }
    ArrowButton* previousPageArrow() override { return Arrow1; }
    ArrowButton* nextPageArrow() override { return Arrow2; }
    QCheckBox* showSelectedCheck() override { return ChkShowSelected; }
    QCheckBox* prelistenCheck() override { return ChkPreLsn; }
    QCheckBox* confuseCheck() override { return ChkConfused; }
    QPushButton* clearSelectedButton() override { return BtnClearSelected; }
    QPushButton* selectDoneButton() override { return BtnSelectDone; }
    QCheckBox* randomCustomCheck() override { return ChkCustom; }
    QCheckBox* sequenceCustomCheck() override { return ChkSeqCustom; }
    QCheckBox* hideTextCheck() override { return ChkHideText; }
    QSpinBox* repeatSpin() override { return SpinEditRpt; }
    QSpinBox* separationSpin() override { return SpinEditSeparation; }
    void playPlain(const QString& text) override;

    QCheckBox* voiceCheck() override { return chkVoice; }
    void showOutputDevice(bool headset, const QString& deviceName) override;
    bool offerUpdate(const QString& latest) override;
    void installUpdate(const QString& latest) override;
    void waitUntilToneHeard() override;
    void focusAnswerBox() override { Setfocusontext(); }

    QPushButton* selfTestToggle() override { return ToggleSelfTest; }
    QPushButton* startTestToggle() override { return ToggleBoxStartTest; }
    QGroupBox* testBox() override { return GroupBoxTest; }
    QGroupBox* testAnswerBox() override { return GroupBoxTestIO; }
    QLineEdit* answerBox() override { return EditSelfTest; }
    QSpinBox* answerWaitSpin() override { return SpinEditTestWait; }
    QPushButton* repeatButton() override { return BtnF7; }
    QLabel* testResultPanel() override { return PanelTestResult; }
    QCheckBox* showResultsCheck() override { return ChkShowResults; }
    QCheckBox* listenErrorCheck() override { return ChkListenError; }
    QCheckBox* retryCheck() override { return ChkRetry; }
    QCheckBox* autoEnterCheck() override { return ChkAutoEnter; }
    QCheckBox* bigDisplayCheck() override { return ChkBigDisplay; }
    QCheckBox* questionMarkCheck() override { return ChkQuestionMark; }
    QGroupBox* scoreBox() override { return GroupBoxScore; }
    QLabel* scorePanel() override { return PanelScore; }
    QPushButton* resetScoreButton() override { return BtnResetScore; }
    QTableWidget* resultsTable() override { return StringGrid1; }
    QLabel* bigText() override { return StaticTextShow; }
    QLabel* ditDahLine() override { return StaticTextDitDah; }
    QCheckBox* ditDahCheck() override { return ChkDitDah; }
    QCheckBox* fullScreenCheck() override { return ChkFullScreen; }
    QSpinBox* speedSpin() override { return SpinEditSpeed; }
    QGroupBox* repeatModeBox() override { return GroupBoxRpt; }
    QSlider* pitchSlider() override { return TrackBarPitch; }
    QLineEdit* typedText() override { return EditText; }
    QPushButton* playTextButton() override { return BtnPlayText; }
    QPushButton* playSetButton() override { return BtnPlaySelected; }
    QRadioButton* randomSetRadio() override { return RadioButtonRndTest; }
    QRadioButton* sequenceSetRadio() override { return RadioButtonSeqTest; }
    QRadioButton* fileSetRadio() override { return RadioButtonFile; }
    QList<QCheckBox*> randomSetChecks() override;
    // The menu that takes the spoken results' options, and the course whose
    // results they say; null in a window without a Practice menu.
    QMenu* spokenResultsMenu();
    course::CourseEvents* courseMenu();
    bool timerDone() const override { return TimerDone; }
    void setTimerDone(bool done) override { TimerDone = done; }
    void setAnswerTimerRunning(bool on) override { Timer2->setEnabled(on); }
    void setAnswerTimeout(int ms) override { Timer2->setInterval(ms); }
    QTimer* countdownTimer() override { return Timer4; }
    void setCountdownRunning(bool on) override { Timer4->setEnabled(on); }
    void setPanelHeight(int px) override;
    int normalPanelHeight() const override { return NormalPanelHeight; }
    player::ItemPlayer& itemPlayback() override { return *itemPlayer; }
    void playSelectedSet() override;
    void speakText(const QString& text) override;
    selftest::ScoreBoard& testScore() override { return *scoreBoard; }
    const selftest::ScoreCount& testScoreCount() override;
    selftest::SelfTestLog* testLog() override { return selfTestLog.get(); }
    selftest::SpokenResults& testSpokenResults() override { return *spokenResults; }

signals:
    // Emitted for a mouse click on the window's own background.
    void formClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildDisplay();
    void buildCustomPanel();
    void buildPanel();
    QWidget* buildParameterColumn();
    QWidget* buildSetColumn();
    QWidget* buildSoundAndViewBlock();
    QGroupBox* buildRandomSetBox();
    QGroupBox* buildSequenceSetBox();
    QGroupBox* buildFileSetBox();
    void buildSelfTestBox();
    void buildTimers();
    // "Voice" switches the spoken names, and is disabled where no speech engine runs.
    void bindVoiceBox();
    void buildPlayers();

    audio::AudioEngine& audio_;
    QColor windowColor_;
};

}  // namespace ditmora::ui
