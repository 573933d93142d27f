#pragma once

#include "course/LessonScript.h"
#include "morse/StandardSynth.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace ditmora::audio {
class AudioEngine;
}
namespace ditmora::speech {
class TSpeak;
}

namespace ditmora::course {

// What one session sounds: the new character's name (optional), its
// introduction, then the groups.
struct SessionPlan {
    std::string spokenName;  // UTF-8; empty: nothing is said
    std::string intro;       // e.g. "U U U U U"
    std::string groups;      // the groups that are judged, separated by spaces
    morse::StandardSpeed speed;
    morse::SynthOptions synth;
};

// Plays a session through the program's one audio engine, character by
// character, a look-ahead ahead of what is heard: the same clock and placement
// as the main window's players, with the standard keying synthesis. Driven by
// the event loop (timers), so typing in the window never waits for the sound and
// the sound never waits for typing.
class SessionPlayer : public QObject {
    Q_OBJECT
public:
    explicit SessionPlayer(audio::AudioEngine& engine, QObject* parent = nullptr);
    ~SessionPlayer() override;

    void start(const SessionPlan& plan);
    // Cuts the sound at once; the session ends (finished(false)).
    void stop();
    // Ends the session without cutting the sound: another player has started on
    // the same engine, and what it placed must not be cancelled with ours.
    void yieldToOther();
    bool playing() const { return playing_; }

    // The part of the groups heard so far (all of them once finished): what the
    // copy is judged against when the learner stops early. A character counts
    // once its last sound has been heard: one cut off by a stop was never whole
    // and cannot have been copied.
    std::string heardGroups() const;
    // The introduction is for listening; copying starts once its last sound has
    // been heard (at once when there is none).
    bool copyOpen() const { return copyOpen_; }
    // Seconds heard and the whole length of the session (intro included).
    double heardSeconds() const;
    double totalSeconds() const { return totalSeconds_; }

signals:
    // completed: everything was heard; false after a stop.
    void finished(bool completed);
    // The introduction has been heard: what follows is copied.
    void copyOpened();

private:
    void afterSpeech();
    void pump();
    void checkHeard();
    void checkIntroHeard();
    void openCopy();
    void end(bool completed, bool cutSound = true);

    audio::AudioEngine& engine_;
    QTimer* timer_;
    std::unique_ptr<morse::StandardKeyer> keyer_;
    std::unique_ptr<speech::TSpeak> speaker_;
    SessionPlan plan_;
    std::optional<LessonScript> script_;
    // The clock frame of the last sound of each placed character of the groups,
    // with its index in plan_.groups.
    std::vector<std::pair<std::int64_t, std::size_t>> placedGroups_;
    std::int64_t introEnd_ = -1;  // frame of the introduction's last sound, once placed
    QTimer* introTimer_;
    bool copyOpen_ = false;
    std::int64_t startFrame_ = -1;
    std::int64_t stoppedAt_ = -1;  // heard frame when the session ended
    double totalSeconds_ = 0.0;
    bool playing_ = false;
    bool speaking_ = false;
    std::uint64_t generation_ = 0;  // ignores a late notice from an old speaker
};

}  // namespace ditmora::course
