#pragma once

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>

class QTimer;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::player {

// The visible steps of the players, in step with what is heard. The players place
// sound a look-ahead before it plays; each thing they show belongs to a frame of
// that sound (a character to the first frame of its buffer, the dit-dah line's
// end to its last) and takes effect when that frame comes out of the speaker
// (AudioEngine::heardTime), whatever the GUI thread is doing by then.
//
// Steps run on the GUI thread, from its event loop, in the order they were given,
// each no earlier than its own frame. A stop drops the ones still waiting. The
// character display, the dit-dah and meaning lines, the status texts, the self
// test and speech all key their steps here.
class StepScheduler : public QObject {
    Q_OBJECT
public:
    using Step = std::function<void()>;

    // `playing` tells whether a playback runs; outside one, a step given to
    // whenHeard() has no sound to wait for and takes effect at once.
    StepScheduler(audio::AudioEngine& engine, std::function<bool()> playing, QObject* parent);

    // Runs `step` once `frame` has been heard; at once when it has and no earlier
    // step is still waiting.
    void at(std::int64_t frame, Step step);
    // While a playback runs: at the frame where the next sound on the timeline
    // starts (what the caller shows belongs to the sound it places next).
    // Otherwise at once.
    void whenHeard(Step step);
    // Drops every step that has not run yet.
    void cancel();
    // Runs the steps that are due now.
    void runDue();
    bool idle() const { return queue_.empty(); }

    // For benchmarks: told the frame of every step as it runs.
    using Observer = std::function<void(std::int64_t frame)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

private:
    struct Pending {
        std::int64_t frame;
        Step step;
    };

    void run(const Pending& pending);
    void arm();

    audio::AudioEngine& engine_;
    std::function<bool()> playing_;
    std::deque<Pending> queue_;
    QTimer* timer_;
    Observer observer_;
};

}  // namespace ditmora::player
