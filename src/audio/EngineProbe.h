#pragma once

#include <chrono>
#include <cstdint>

#include "audio/AudioEngine.h"
#include "audio/OutputDevice.h"

namespace ditmora::audio {

// What tests and benchmarks look at and swap inside an engine, beside its public
// face: the program itself never needs any of it.
class EngineProbe {
public:
    explicit EngineProbe(AudioEngine& engine);

    // Sees every block the mixer produces (an empty tap: none).
    void setOutputTap(OutputTap tap);
    // Opens outputs through `opener` instead of SDL from the next open on (a
    // device that starts late, one whose frames the test hands out). An empty
    // one restores SDL.
    void setOutputOpener(OutputOpener opener);

    // From now on the engine's time stands still but where advanceTime() moves
    // it: a test that also opens an output whose blocks it pulls itself plays
    // every frame at a moment it chooses, however busy the machine. Call it
    // before open(); it stays in force for the engine's life.
    void useManualTime();
    void advanceTime(std::chrono::nanoseconds by);

    // The block the output now driving the mixer pulls, in frames.
    int outputBlockFrames() const;
    // True while the output rests after a long silence.
    bool resting() const;
    // True when nothing is heard: no device is open, or SDL's dummy driver
    // takes the blocks.
    bool isSilentClock() const;

    // Where the tone voice placed its last buffer: first frame and one past the
    // last, on what the listener hears.
    ToneVoice::Placement tonePlacement() const;
    // Where the current sentence lies on the clock so far (start == end == 0
    // when nothing is placed).
    ToneVoice::Placement speechPlacement() const;

private:
    AudioEngine::Impl& impl_;
};

}  // namespace ditmora::audio
