#pragma once

#include "audio/AudioEngine.h"
#include "stats/DrillWindowSettings.h"
#include "stats/HistoryStore.h"
#include "stats/WeakCharacters.h"

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace ditmora::stats {

class LearnerHistory;

// Instant recognition: one character at a time at the character speed; the
// learner types it as fast as possible. The reaction time runs from the moment
// the character's last sound sample is heard (the engine's clock plus the
// output's latency) to the key press; a key pressed before that moment is an
// early answer, judged but without a reaction time. A miss sounds the error
// beep and plays the character again; weak characters come first; every answer
// is kept. While it runs the output plays short blocks, so that the moment
// heard is known closely. The speed, the set and the timing are kept in the
// settings file, section [Drill].
class DrillWindow : public QWidget {
    Q_OBJECT
public:
    struct Sound {
        int wpm = 20;        // the speed until one is kept in the settings file
        int frequency = 600;  // the pitch, when `pitch` is not given
        std::function<int()> pitch;  // the main window's pitch, asked at each start
        QString settingsFile;        // empty: nothing is kept, the Koch set is lesson 1
    };
    using Clock = std::chrono::steady_clock;

    // How long an answer is waited for after the character was heard.
    static constexpr int kAnswerTimeoutMs = 5000;
    // The rest after a correct answer, and after a miss before the replay.
    static constexpr int kPauseMs = 600;

    DrillWindow(audio::AudioEngine& engine, LearnerHistory& history, Sound sound, QWidget* parent = nullptr);
    ~DrillWindow() override;

    void start();
    void stop();
    // Offers `characters` (the statistics' weakest) as a set of their own and
    // chooses it; nothing while a drill runs.
    void drillCharacters(const QString& characters);
    bool running() const { return sitting_.has_value(); }

    // The character awaited now (null between characters), when its last
    // sample is heard, and the reaction time of the last answer. The moment is
    // asked of the engine each time: an output that starts late moves it, and
    // until the output has started it is the latest it can be.
    QChar current() const { return current_; }
    Clock::time_point heardAt() const;
    int lastReactionMs() const { return lastReactionMs_; }  // -1: none (early, timed out)
    const DrillSettings& settings() const { return settings_; }
    // Takes an answer as a key press at `pressed` would (tests, benchmarks).
    void answer(QChar typed, Clock::time_point pressed);

    QComboBox* ComboDrillSet = nullptr;
    QSpinBox* SpinDrillSpeed = nullptr;
    QComboBox* ComboDrillTiming = nullptr;
    QPushButton* BtnDrillStart = nullptr;
    QLabel* LabelDrillShow = nullptr;
    QLabel* LabelDrillResult = nullptr;
    QLabel* LabelDrillScore = nullptr;

signals:
    // A character was placed on the sound clock.
    void characterPlaced();
    // reactionMs is -1 for an answer typed before the sound had ended.
    void judged(bool correct, int reactionMs);
    // A drill with at least one answer was stopped: how many of how many were
    // right, and the mean reaction time of the right ones that came after the
    // sound (0 without any).
    void ended(int correct, int answers, int meanReactionMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString chosenSet() const;
    QString kochLessonSet(int* lesson) const;
    void showKochEntry();
    void takeControls();
    void next();
    void play();
    void timedOut();
    void armTimeout();
    void record(QChar typed, Verdict verdict, int ms);
    void showScore();

    audio::AudioEngine& engine_;
    std::unique_ptr<audio::AudioEngine::LiveUse> live_;
    LearnerHistory& history_;
    Sound sound_;
    DrillSettings settings_;
    int frequency_ = 600;  // the pitch taken at the start
    std::optional<HistoryStore::SittingId> sitting_;
    std::optional<WeakCharacters> weighting_;
    QChar current_;
    bool retry_ = false;
    bool awaiting_ = false;
    std::int64_t heardFrame_ = 0;  // the frame of the character's last sound
    int lastReactionMs_ = -1;
    int answers_ = 0;
    int correct_ = 0;
    qint64 reactionSum_ = 0;
    int timedCorrect_ = 0;  // right answers with a reaction time (not early)
    QTimer* timeout_ = nullptr;
    QTimer* pause_ = nullptr;
};

}  // namespace ditmora::stats
