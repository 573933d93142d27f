#pragma once

#include "course/CourseResult.h"
#include "course/CourseSettings.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QTimer;
class QVBoxLayout;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::course {

class SessionPlayer;

// The Koch course: the lesson and its settings, a session that plays while the
// learner copies into a field, and the judged result with the offer of the next
// lesson. Plays through the program's audio engine; settings are kept in their
// own section of the settings file.
class CourseWindow : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        audio::AudioEngine* engine = nullptr;
        QString settingsFile;                  // empty: nothing is kept
        std::function<int()> pitch;            // the main window's pitch, Hz
        std::function<bool()> mainPlaying;     // the main window is sounding now
        // Weak characters first: a weight factor per character of the lesson,
        // or an empty function when the groups are drawn plainly.
        std::function<std::function<double(char)>(const std::string& lessonCharacters)> weakWeights;
    };

    explicit CourseWindow(Environment environment, QWidget* parent = nullptr);
    ~CourseWindow() override;

    // After the last sound the copy stays open this long after the learner's
    // last key (or until Enter or Check), because learners write a beat behind.
    static constexpr int kFinishGraceMs = 5000;

    // Starts a session with the settings shown (the Start button).
    void startSession();
    void stopSession();
    // The sound has ended and the learner may still finish the copy.
    bool finishingCopy() const { return finishing_; }
    // Judges the copy now (Enter or Check after the sound has ended).
    void checkCopy();
    // Judges a copy against what was sent and shows the result (also what a
    // session does at its end).
    void judgeAndShow(const std::string& sent, const QString& copy, bool completed);

    const CourseSettings& settings() const { return settings_; }
    // The last judged session; the history store takes it from here.
    const std::optional<CourseResult>& lastResult() const { return lastResult_; }
    // The seed of the next session's groups (tests replay a session with it).
    void setSeed(std::uint32_t seed) { seed_ = seed; }
    // Sessions of this many seconds of groups instead of the set length (tests
    // and benchmarks that cannot wait half a minute); 0: the set length.
    void setSessionSeconds(double seconds) { sessionSeconds_ = seconds; }
    const SessionPlayer& player() const { return *player_; }
    // What the session sends, as planned (intro, groups).
    const std::string& plannedGroups() const { return plannedGroups_; }

    QSpinBox* SpinLesson = nullptr;
    QLabel* LabelLessonCharacters = nullptr;
    QComboBox* ComboOrder = nullptr;
    QLineEdit* EditOwnOrder = nullptr;
    QSpinBox* SpinCharacterWpm = nullptr;
    QSpinBox* SpinEffectiveWpm = nullptr;
    QComboBox* ComboSpacing = nullptr;
    QDoubleSpinBox* SpinRiseMs = nullptr;
    QDoubleSpinBox* SpinMinutes = nullptr;
    QComboBox* ComboGroupLength = nullptr;
    QCheckBox* ChkVoice = nullptr;
    QCheckBox* ChkAutoAdvance = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnStop = nullptr;
    QPushButton* BtnCheck = nullptr;
    QLabel* LabelProgress = nullptr;
    QLabel* LabelCourseNotice = nullptr;
    QPlainTextEdit* EditCopy = nullptr;
    QTextEdit* TextResult = nullptr;
    QLabel* LabelAccuracy = nullptr;
    QLabel* LabelTrouble = nullptr;
    QPushButton* BtnNextLesson = nullptr;

signals:
    // A session was judged; the history store records it when it is there.
    void sessionJudged(const ditmora::course::CourseResult& result);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QGroupBox* buildLessonBox();
    QGroupBox* buildSoundBox();
    void buildSessionControls(QVBoxLayout& root);
    void connectControls();
    void showSettings();
    void takeControls();
    void takeOwnOrder();
    void showLesson();
    void save();
    void sessionEnded(bool completed);
    void copyOpened();
    void showNotice(const QString& text);
    void showJudgedText();
    void showProgress();
    void setRunning(bool running);

    Environment env_;
    CourseSettings settings_;
    SessionPlayer* player_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    std::optional<CourseResult> lastResult_;
    QTimer* graceTimer_ = nullptr;
    std::chrono::steady_clock::time_point graceEnds_;
    bool finishing_ = false;
    QString shownHtml_;
    std::chrono::system_clock::time_point started_;
    std::string plannedGroups_;
    std::uint32_t seed_ = 0;
    double sessionSeconds_ = 0.0;
    bool showing_ = false;  // settings are being put into the controls
};

}  // namespace ditmora::course
