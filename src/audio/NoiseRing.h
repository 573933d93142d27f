#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "audio/AudioEngine.h"

namespace ditmora::audio {

// The noise voice's buffers and their queue. Pure logic, guarded by the engine.
//
// Each buffer is either queued (waiting or playing), finished (played, waiting
// for the GUI thread to refill it), being refilled, or idle (its fill was refused;
// it rests until the next start). Buffers keep their content between fills: a
// fill may leave the tail alone, and they are zeroed only when the voice starts.
class NoiseRing {
public:
    static constexpr int kValues = kNoiseBufferBytes / 2;
    static constexpr int kFrames = kValues / 2;

    NoiseRing();

    // A new start: all buffers zeroed and free for filling, counts back to zero.
    void restart();
    std::int16_t* buffer(int index) { return buffers_[static_cast<std::size_t>(index)].data(); }

    // The fill of `index` succeeded: it is counted and joins the end of the queue.
    void queueFilled(int index);
    // Next played buffer that wants a refill; none while draining or inactive.
    std::optional<int> takeFinished();
    // After a round of fills: with nothing queued and nothing waiting for a
    // refill, the voice has run dry and goes inactive.
    void settle();

    void stopAfterQueued();
    void stopNow();
    void setPaused(bool paused) { paused_ = paused; }

    bool active() const { return active_; }
    bool draining() const { return draining_; }
    int filled() const { return filled_; }
    int queued() const { return queuedCount_; }

    // What the mixer reports back to the engine after a block.
    struct MixEvents {
        bool bufferFinished = false;  // the GUI has a refill to do
        bool wentInactive = false;    // a drain after stopAfterQueued() completed
    };
    // Adds the next frames of the queue to a stereo accumulator, buffer after
    // buffer without a gap.
    MixEvents mixInto(std::int32_t* stereo, int frames);

private:
    std::array<std::vector<std::int16_t>, kNoiseBufferCount> buffers_;
    std::array<int, kNoiseBufferCount> queue_{};  // FIFO ring of buffer indices
    int queueHead_ = 0;
    int queuedCount_ = 0;
    std::array<int, kNoiseBufferCount> finished_{};
    int finishedHead_ = 0;
    int finishedCount_ = 0;
    int readFrame_ = 0;  // in the buffer at the head of the queue
    int filled_ = 0;
    bool active_ = false;
    bool draining_ = false;
    bool paused_ = false;
};

}  // namespace ditmora::audio
