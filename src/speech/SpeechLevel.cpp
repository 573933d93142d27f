#include "speech/SpeechLevel.h"

#include "morse/Timing.h"

#include <algorithm>
#include <cmath>

namespace ditmora::speech {

namespace {

// The peak level the gain aims for, ahead of the rounding curve: three times its
// ceiling, so that the curve takes speech's remaining peaks off smoothly.
constexpr double kTarget = 3.0 * SpeechLevel::kCeiling;
constexpr double kMaxGain = 31.6;  // 30 dB: quiet sounds are not raised further
// Per sample, for a release of 10 ms at 22050 Hz.
const double kRelease = std::exp(-1.0 / (0.010 * morse::kSampleRateHz));

}  // namespace

void SpeechLevel::process(std::int16_t* samples, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = samples[i];
        envelope_ = std::max(std::abs(x), envelope_ * kRelease);
        const double gain = envelope_ > 0.0 ? std::min(kMaxGain, kTarget / envelope_) : kMaxGain;
        samples[i] = static_cast<std::int16_t>(std::lround(kCeiling * std::tanh(gain * x / kCeiling)));
    }
}

}  // namespace ditmora::speech
