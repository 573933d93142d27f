#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/EngineTiming.h"
#include "keying/KeySource.h"

namespace ditmora::audio {

// The live key's sidetone: a voice of the mixer of its own, beside the shared
// timeline. Played exercises are placed a look-ahead early so that a late GUI
// thread never shortens a gap; a key must be heard at once, so its contacts go
// straight to the mixer, which turns them into tone in the very next block.
//
// GUI thread: start() with the key that turns contacts into the key line,
// contact() for every closing and opening, take() for the edges the key made.
// The mixer thread feeds the contacts to the key block by block, sounds the
// edges and hands them back; `notify` then runs on the engine's notifier thread
// (a Qt side posts a queued call from it).
class SidetoneVoice {
public:
    explicit SidetoneVoice(AudioEngine::Impl& engine);
    ~SidetoneVoice();

    struct Options {
        int frequency = 600;    // Hz
        double riseMs = 5.0;    // raised-cosine edges
        double stuckLimitSeconds = 10.0;  // 0: no limit
        // The output's block while the key is attached: a key-down waits for the
        // next block to be mixed, and then for the device's buffer to play out.
        int blockFrames = kLiveBlockFrames;
    };

    // Wakes a resting output and keeps it open, in short blocks, until stop().
    // `source` is not owned and must outlive the sending (stop() before it goes).
    void start(keying::KeySource* source, const Options& options);
    // Silences the tone and detaches the key.
    void stop();
    bool running() const;

    // A contact closed or opened now. Returns the frame it was stamped with.
    std::int64_t contact(keying::Contact which, bool closed);

    // The key edges since the last call, in order, on the keyed frames; and
    // whether the key counts as stuck now.
    void take(std::vector<keying::KeyEdge>& edges, bool* stuck);

    // Called on the notifier thread after a block gave new edges or the stuck
    // state changed. Any thread; the old callback is not called after it returns.
    void setNotify(std::function<void()> notify);

    // Under the engine's lock (the mixer): the present on the axis of the
    // contacts' stamps. Every contact seen from now on is stamped at it or later.
    std::int64_t presentFrame() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ditmora::audio
