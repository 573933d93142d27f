#include "audio/Beep.h"

#include "audio/AudioEngine.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace ditmora::audio {

namespace {

// 880 Hz for 120 ms with 5 ms ramps: short and unmistakable, free of clicks.
std::vector<std::uint8_t> beepSamples()
{
    constexpr double kFrequency = 880.0;
    constexpr int kFrames = kSampleRateHz * 120 / 1000;
    constexpr int kRamp = kSampleRateHz * 5 / 1000;
    std::vector<std::uint8_t> samples(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        double envelope = 1.0;
        if (i < kRamp)
            envelope = double(i) / kRamp;
        else if (i >= kFrames - kRamp)
            envelope = double(kFrames - 1 - i) / kRamp;
        const double value = std::sin(2.0 * std::numbers::pi * kFrequency * i / kSampleRateHz);
        samples[i] = std::uint8_t(127 + std::lround(100.0 * envelope * value));
    }
    return samples;
}

}  // namespace

void beep(AudioEngine& engine)
{
    // The tone voice plays one buffer at a time; a beep never cuts a character.
    ToneVoice& tone = engine.tone();
    if (!tone.busy())
        tone.run(beepSamples());
}

}  // namespace ditmora::audio
