#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/AudioEngine.h"
#include "audio/EngineTiming.h"
#include "audio/SidetoneTrack.h"

namespace ditmora::audio {

// Decides the key line for the sidetone, block by block. The engine calls it on
// the audio thread before each block is mixed, outside its own lock; it must
// neither wait nor allocate there.
class SidetoneDriver {
public:
    // `horizon` is the present on the axis of the frames stamp() hands out:
    // every contact seen from now on is stamped at it or later. The driver
    // queues the key line's edges up to it with SidetoneVoice::key(). True when
    // whoever reads the key should look (the notify callback then runs).
    virtual bool drive(std::int64_t horizon) = 0;

protected:
    ~SidetoneDriver() = default;
};

// The live key's sidetone: a voice of the mixer of its own, beside the shared
// timeline. Played exercises are placed a look-ahead early so that a late GUI
// thread never shortens a gap; a key must be heard at once, so the key line's
// edges go straight to the mixer, which sounds them in the very next block.
//
// The key itself lives above the engine: it stamps each contact with stamp(),
// turns contacts into the key line in its driver, and keys the tone with key()
// (edges on the stamps' axis, queued without locks). The voice sounds each edge
// a little after its frame (SidetoneTrack), keeping marks and gaps as keyed.
class SidetoneVoice {
public:
    explicit SidetoneVoice(AudioEngine::Impl& engine);
    ~SidetoneVoice();

    struct Options {
        int frequency = 600;  // Hz
        double riseMs = 5.0;  // raised-cosine edges
        // The output's block while keying: a key-down waits for the next block
        // to be mixed, and then for the device's buffer to play out.
        int blockFrames = kLiveBlockFrames;
    };

    // Wakes a resting output and keeps it open, in short blocks, until stop().
    // Returns the frame keying starts at (a stamp).
    std::int64_t start(const Options& options);
    // The driver called before every block from now on; null: none. When this
    // returns, a call to the old driver that was under way has finished.
    void setDriver(SidetoneDriver* driver);
    // Detaches the driver and silences the tone.
    void stop();
    bool running() const;

    // The frame a contact seen now belongs to. Stamps never go back. Wakes a
    // resting output first, so the first element is mixed on the output that
    // plays it.
    std::int64_t stamp();
    // The key line changes at `edge.frame` (a stamp's axis, edges in order).
    // Lock-free; called by one thread at a time (the driver). False when the
    // edge could not be queued.
    bool key(const KeyLineEdge& edge);

    // Called on the notifier thread after a drive asked for it. Any thread; the
    // old callback is not called after it returns.
    void setNotify(std::function<void()> notify);

    // The engine's side. Under the engine's lock: the present on the stamps'
    // axis, without handing out a stamp.
    std::int64_t presentFrame() const;
    // On the audio thread, outside the engine's lock, before a block is mixed:
    // runs the driver. True when the notify callback is owed.
    bool drive();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ditmora::audio
