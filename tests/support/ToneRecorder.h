#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::test {

// Listens to the mixer's output and cuts it into bursts of sound: what a listener
// would count as separate elements. Positions are frames on the mixer's clock.
class ToneRecorder {
public:
    struct Burst {
        std::int64_t start = 0;
        std::int64_t end = 0;  // one past the last non-silent frame
        int peak = 0;          // largest absolute sample value
    };

    // Silence shorter than `minGapFrames` (zero crossings of the sine) does not
    // split a burst.
    explicit ToneRecorder(audio::AudioEngine& engine, int minGapFrames = 40);
    ~ToneRecorder();

    std::vector<Burst> bursts() const;
    // The bursts of a recording made elsewhere (mono, frame 0 first).
    static std::vector<Burst> burstsIn(const std::vector<std::int16_t>& mono, int minGapFrames = 40);
    std::int64_t lastSoundFrame() const;
    void clear();

private:
    static void add(std::vector<Burst>& bursts, std::int64_t frame, int value, int minGap);
    void onBlock(const std::int16_t* stereo, int frames, std::int64_t firstFrame);

    audio::AudioEngine& engine_;
    int minGap_;
    mutable std::mutex mutex_;
    std::vector<Burst> bursts_;
};

}  // namespace ditmora::test
