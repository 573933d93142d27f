#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/MixBlock.h"
#include "audio/NoiseRing.h"
#include "audio/SampleClock.h"
#include "audio/SdlOutput.h"
#include "audio/SilentClock.h"
#include "audio/SpeechTrack.h"
#include "audio/SpeechVoice.h"
#include "audio/ToneTrack.h"
#include "audio/WakeNotifier.h"

namespace ditmora::audio {

// Everything behind AudioEngine. Three locks, always taken in this order and
// never held across a call into SDL's or the GUI's code that could wait on
// another one:
//   outputMutex  - which output drives the mixer (open, close, health check);
//   mutex        - the clock, the mixer frontier, the voices and the gain: held
//                  briefly by the GUI thread and by the audio thread per block;
//   tapMutex     - the output tap, called after the block is mixed.
// The notifier's own lock is innermost: its thread never holds it while it
// calls back into the engine or the wake callback.
struct AudioEngine::Impl {
    Impl();
    ~Impl();

    // Audio thread (SDL's or the silent clock's): mixes the next block.
    void render(std::int16_t* out, int frames);

    // Under `mutex`: the current clock position, read at the current time.
    double positionNow() const { return clock.positionAt(SteadyClock::now()); }
    // Under `mutex`: the frame a tone started now begins at.
    std::int64_t dueFrame() const;
    std::int64_t placementFrame() const;
    // The due position a tone is measured against for busy(): one lead ahead.
    std::int64_t idleFrame() const;
    // Where a new tone starts: never before the end of the one before it.
    std::int64_t nextToneFrame() const;
    // Clock position at which the current tone stops being busy.
    double toneIdlePosition() const;
    // Under `mutex`: arms the notifier for the moment the tone goes idle.
    void scheduleToneWake();
    WakeNotifier::Verdict checkToneWake();

    // Under `outputMutex`.
    void closeOutputs();
    void startSilentClock();
    void checkDeviceHealth();

    mutable std::mutex mutex;
    SampleClock clock;
    std::int64_t frontier = 0;
    bool newOutput = true;  // the next block is the first of a new output
    ToneTrack toneTrack;
    SpeechTrack speechTrack;
    NoiseRing noiseRing;
    MasterGain gain;
    std::vector<std::int32_t> accumulator;

    std::mutex outputMutex;
    SdlAudioSystem sdl;
    std::unique_ptr<SdlOutput> device;
    std::unique_ptr<SilentClock> silentClock;
    int selected = -1;
    std::string lastError;
    bool failurePending = false;
    std::string failureReason;

    std::mutex tapMutex;
    OutputTap tap;

    WakeNotifier notifier;
    ToneVoice tone;
    NoiseVoice noise;
    SpeechVoice speech;
};

}  // namespace ditmora::audio
