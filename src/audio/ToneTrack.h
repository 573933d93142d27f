#pragma once

#include <cstdint>
#include <vector>

namespace ditmora::audio {

// The tone voice's buffers on the mixer's frame axis: each placed at its own
// frame, in time order, and mixed when the frontier reaches it. Pure logic; the
// engine supplies the frames and guards it with its mutex.
//
// Buffers are queued, never replaced: the player places the next character while
// the one before is still sounding, and both must be heard whole.
class ToneTrack {
public:
    // Buffers that left the track, handed back so the caller can free them
    // outside the lock.
    using Released = std::vector<std::vector<std::int16_t>>;

    // Queues `samples` at frame `at` (the engine never places one before the end
    // of the one before). Hands back the buffers that are fully mixed.
    // The classic synthesis's 8-bit buffers are widened to the mixer's scale here,
    // so both syntheses share one queue and one clock.
    Released place(std::vector<std::uint8_t> samples, std::int64_t at);
    Released place(std::vector<std::int16_t> samples, std::int64_t at);
    // Drops everything: nothing more is mixed.
    Released stop();
    // Halts the voice; `frontier` is the first frame the mixer has not produced.
    void pause(std::int64_t frontier);
    // Continues: everything not mixed yet moves by the length of the pause, so the
    // sample that was next at the pause lands on `at`. Returns that shift.
    std::int64_t resume(std::int64_t at);

    bool paused() const { return paused_; }
    // Where mixing halted (meaningful while paused).
    std::int64_t pausedAt() const { return pausedAt_; }
    // True while any placed sample is still to be mixed.
    bool pending() const;

    // The last buffer placed: its first frame and one past its last.
    std::int64_t start() const { return last_.start; }
    std::int64_t end() const { return last_.end; }

    // Adds the frames [firstFrame, firstFrame + frames) of the tone to a stereo
    // accumulator (16-bit scale, both channels alike).
    void mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames);

private:
    struct Placed {
        std::vector<std::int16_t> samples;  // the mixer's 16-bit scale
        std::int64_t start = 0;
        std::int64_t consumed = 0;  // samples already mixed; none is mixed twice

        std::int64_t size() const { return static_cast<std::int64_t>(samples.size()); }
        std::int64_t end() const { return start + size(); }
        bool unmixedLeft() const { return consumed < size(); }
        void mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames);
    };
    struct Span {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };

    std::vector<Placed> queue_;
    Span last_;
    bool paused_ = false;
    std::int64_t pausedAt_ = 0;
};

// 8-bit unsigned tone sample to the mixer's 16-bit scale. Tone silence is 127,
// not 128, and must come out as exact digital silence.
constexpr std::int32_t toneSampleToPcm(std::uint8_t s)
{
    return (static_cast<std::int32_t>(s) - 127) * 256;
}

// A whole 8-bit tone buffer on the mixer's scale.
std::vector<std::int16_t> toneSamplesToPcm(const std::vector<std::uint8_t>& samples);

}  // namespace ditmora::audio
