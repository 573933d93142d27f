#pragma once

#include <functional>

namespace ditmora::player {

// Keeps playback runs from nesting. The window stays responsive while something
// plays because the playing loops handle events, so a press of a play button
// arrives inside the run it is meant to replace. Started there, the new run
// would sit on top of the old one on the stack, and a key held on the button
// would stack them thousands deep. Instead the press stops what plays and is
// kept; the running loops unwind, and the outermost start then runs the press
// that came last. Presses in between are dropped: the user's last one wins.
class RunGate {
public:
    // stopRunning: asks every running loop to end at its next check.
    explicit RunGate(std::function<void()> stopRunning) : stopRunning_(std::move(stopRunning)) {}

    // Runs `run` now if nothing runs; otherwise stops what runs and keeps `run`
    // (replacing any press still waiting) to start once the stack has unwound.
    void start(std::function<void()> run);
    // A Stop press or the window's close: no kept press may start afterwards.
    void cancelPending() { pending_ = nullptr; }
    bool running() const { return running_; }

private:
    std::function<void()> stopRunning_;
    std::function<void()> pending_;
    bool running_ = false;
};

}  // namespace ditmora::player
