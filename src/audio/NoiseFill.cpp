#include "audio/NoiseFill.h"

#include "common/Random.h"
#include "morse/Timing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ditmora::audio {

namespace {

constexpr double kFrameRate = morse::kSampleRateHz;
constexpr int kUnwrittenTail = 99;

// round(x) (ties to even) reduced to its low 16 bits. fmod is exact, so taking
// the remainder first gives the same bits as rounding the full value, and no
// gain can overflow the integer conversion.
std::int16_t wrapTo16Bits(double x)
{
    const double reduced = std::nearbyint(std::fmod(x, 65536.0));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(reduced)));
}

}  // namespace

bool FillNoise(std::int16_t* buffer, int bytes, int buffersQueued, int buffersFilled,
               double noiseGain, Random& rng)
{
    if (buffersQueued >= kMaxQueuedNoiseBuffers)
        return false;

    const std::int64_t n = bytes / 2;
    const std::int64_t base = n * buffersFilled;
    constexpr double pi = std::numbers::pi;
    if (noiseGain == 0.0) {
        // Silent noise (level 0, the usual case) runs for every character and
        // through every answer wait of a test. Every value is 0 whatever the
        // draws give, so none are made: 8,000 draws a buffer, eleven buffers a
        // second, were a tenth of the CPU a waiting test cost. The generator is
        // seeded from the clock, so which numbers later picks get is not
        // something anyone can tell apart.
        std::fill_n(buffer, n - kUnwrittenTail, std::int16_t{0});
        return true;
    }
    for (std::int64_t i = 0; i < n - kUnwrittenTail; ++i) {
        const int r10 = rng(10);
        const int r360 = rng(360);
        const double t = static_cast<double>(base + i) / kFrameRate;
        const double value = std::sin(t * pi * r10 + pi / (r360 + 1)) * 8192.0 * noiseGain;
        buffer[i] = wrapTo16Bits(value);
    }
    return true;
}

double NoiseGainForLevel(int q)
{
    return (q / 10.0) * (q / 10.0);
}

double DrawNoiseGain(int q, Random& rng)
{
    return rng(q * q) / 10.0 + 0.1;
}

}  // namespace ditmora::audio
