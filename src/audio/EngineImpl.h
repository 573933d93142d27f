#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/MixBlock.h"
#include "audio/NoiseRing.h"
#include "audio/OutputDevice.h"
#include "audio/SampleClock.h"
#include "audio/SdlOutput.h"
#include "audio/SidetoneTrack.h"
#include "audio/SidetoneVoice.h"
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
// calls back into the engine or the wake callback. The sidetone's driver (the
// live key, code above the engine) runs on the audio thread before each block
// with none of these held.
struct AudioEngine::Impl {
    Impl();
    ~Impl();

    // Audio thread (SDL's or the silent clock's): mixes the next block.
    void render(std::int16_t* out, int frames);

    // The time the clock is read at: the steady clock's, or one a probe hands
    // out step by step (a test that plays the output's frames itself).
    SteadyTime timeNow() const
    {
        if (manualTime.load(std::memory_order_acquire))
            return SteadyTime(SteadyClock::duration(manualTicks.load(std::memory_order_acquire)));
        return SteadyClock::now();
    }
    // Under `mutex`: the current clock position, read at the current time.
    double positionNow() const { return clock.positionAt(timeNow()); }
    // Under `mutex`: the frame a sound started now begins at.
    std::int64_t dueFrame() const;
    std::int64_t placementFrame() const;
    // Where the next sound on the timeline starts: never before the end of what
    // was placed before it.
    std::int64_t nextFrame() const;
    // Takes the span of `frames` from nextFrame() on; returns its first frame.
    std::int64_t takeSpan(std::int64_t frames);
    // How much of the timeline lies ahead of the due position (while the tone is
    // paused, ahead of where it halted), and whether that is more than the
    // look-ahead: the voice is "busy" until the player's turn comes.
    std::int64_t framesAhead() const;
    bool busy() const { return framesAhead() > lookAhead(); }
    // Under `mutex`: the look-ahead on the output now driving the mixer.
    std::int64_t lookAhead() const { return lookAheadFrames(blockFrames); }
    // Clock position at which busy() turns false.
    double idlePosition() const;
    // Under `mutex`: arms the notifier for the moment the player's turn comes.
    void scheduleIdleWake();
    WakeNotifier::Verdict checkIdleWake();
    // Under `mutex`: nothing placed ahead and no noise; and that for kRestAfter.
    bool nothingToPlay() const;
    bool quietSince(SteadyTime t) const;

    // Any thread but the audio thread, before placing a sound: reopens a resting
    // output. Takes `outputMutex`.
    void wakeOutput();

    // Under `mutex`: a new output is about to start pulling blocks of
    // `blockFrames`. The clock is held until the device really takes samples (see
    // render()).
    void beginOutput(int blockFrames);
    // Under `mutex`, on the audio thread: follows a new output's first blocks;
    // true when the clock was released just now with sound placed ahead of it.
    bool followOutputStart(SteadyTime t);

    // Under `outputMutex`: opens the selected device (the engine's `selected`).
    bool openDevice(std::string* error);
    // Under `outputMutex`: opens the selected device again after a rest or for
    // another block size; on failure reports it and runs the silent clock.
    void reopenDevice();
    void closeOutputs();
    void startSilentClock();
    void checkDeviceHealth();
    void restWhenQuiet();

    // Any thread but the audio thread: live use of `frames`-frame blocks begins
    // or ends. Takes `outputMutex`. An open device with longer blocks is reopened
    // at once; when live use ends the device keeps its short blocks until it next
    // opens, so that nothing playing is cut for it.
    void addLiveUse(int frames);
    void removeLiveUse(int frames);
    // Under `outputMutex`: the block the next device opens with.
    int wantedBlockFrames() const;
    // Under `outputMutex`: the block for ordinary playback on the next device.
    int ordinaryBlockFrames() const;

    std::atomic<bool> manualTime{false};
    std::atomic<SteadyClock::rep> manualTicks{0};

    mutable std::mutex mutex;
    SampleClock clock;
    std::int64_t frontier = 0;
    int blockFrames = kBlockFrames;  // what the output now driving the mixer pulls
    // How far a new output has come: it opened and has mixed nothing yet; it took
    // its first block(s) (which a sound server may only buffer); it plays.
    enum class OutputStart { Opening, Prebuffered, Playing };
    OutputStart outputStart = OutputStart::Opening;
    SteadyTime lastStartBlock;           // when the output last took a block while prebuffered
    std::int64_t heldAt = 0;         // the frame the clock was held at
    std::int64_t firstBlockEnd = 0;  // the frontier after the output's first block
    // Frames between the clock and what comes out of the speaker: the device's
    // buffer ahead of the mixer.
    std::int64_t outputLatency = 0;
    ToneTrack toneTrack;
    SpeechTrack speechTrack;
    SidetoneTrack sidetoneTrack;
    // The sound timeline shared by the voices that take turns (the tone, pauses,
    // and any voice that takes a span): one past the last frame taken.
    std::int64_t timelineEnd = 0;
    bool idleWakeOwed = false;
    SteadyTime lastActive = timeNow();  // when something last played or waited
    NoiseRing noiseRing;
    MasterGain gain;
    std::vector<std::int32_t> accumulator;

    std::mutex outputMutex;
    SdlAudioSystem sdl;
    OutputOpener opener;
    std::unique_ptr<OutputDevice> device;
    int deviceBlockFrames = kBlockFrames;
    std::multiset<int> liveBlocks;  // the block each live use asked for
    std::unique_ptr<SilentClock> silentClock;
    // What was closed when the output went to rest, and is reopened at the next sound.
    enum class Rest { None, Device, SilentClock };
    Rest resting = Rest::None;
    int selected = -1;
    std::string lastError;
    bool failurePending = false;
    std::string failureReason;

    std::mutex tapMutex;
    OutputTap tap;

    WakeNotifier notifier;
    // Tells the sending side that the key made edges: a thread of its own, so
    // the audio thread only signals and the players' wake-ups stay as they are.
    WakeNotifier sidetoneNotifier;
    ToneVoice tone;
    NoiseVoice noise;
    SpeechVoice speech;
    SidetoneVoice sidetone;
};

}  // namespace ditmora::audio
