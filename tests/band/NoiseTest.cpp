// The noise is set as a signal-to-noise ratio in 500 Hz: measured at the
// receiver's output, as the ear gets it.
#include "BandMeasure.h"

#include "band/BandChain.h"
#include "band/ChainLimits.h"
#include "band/WhiteNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ditmora::band {
namespace {

constexpr double kPitch = 600.0;
constexpr int kFrames = 8 * kRateHz;

// Runs the chain on the mixer's stereo accumulator, as the engine would, and
// returns the left channel.
std::vector<float> throughChain(const BandSettings& settings, const std::vector<float>& input, std::uint64_t seed)
{
    BandChain chain(settings, kPitch, seed);
    std::vector<std::int32_t> stereo(2 * input.size());
    for (std::size_t i = 0; i < input.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = static_cast<std::int32_t>(std::lround(input[i]));
    // Blocks of the engine's size.
    for (std::size_t at = 0; at < input.size(); at += 512)
        chain.process(stereo.data() + 2 * at, static_cast<int>(std::min<std::size_t>(512, input.size() - at)));
    std::vector<float> left(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        left[i] = static_cast<float>(stereo[2 * i]);
        EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
    }
    return left;
}

// The same seed draws the same noise, so (tone + noise) - (noise) is the tone
// as it comes out, and the noise alone is measured in the 500 Hz around the
// pitch: both after the same filter and gain.
TEST(BandNoise, SnrIn500HzIsWhatWasSetWithTheFilterWideOpen)
{
    for (const double snr : {-10.0, 0.0, 10.0, 20.0, 30.0}) {
        SCOPED_TRACE(snr);
        BandSettings s;
        s.noise = true;
        s.snrDb = snr;
        s.filter = true;
        s.bandwidthHz = 2700.0;
        const std::vector<float> tone = test::sine(kPitch, BandChain::kFullTone, kFrames);
        const std::vector<float> both = throughChain(s, tone, 42);
        const std::vector<float> noise = throughChain(s, std::vector<float>(kFrames, 0.0f), 42);
        // Past the filter's settling.
        const std::size_t from = kRateHz / 10;
        double signalPower = 0.0;
        for (std::size_t i = from; i < both.size(); ++i)
            signalPower += double(both[i] - noise[i]) * double(both[i] - noise[i]);
        signalPower /= static_cast<double>(both.size() - from);
        const std::vector<float> settled(noise.begin() + static_cast<long>(from), noise.end());
        const double noisePower = test::bandPower(settled, kPitch - 250.0, kPitch + 250.0);
        EXPECT_NEAR(test::toDb(signalPower / noisePower), snr, 0.5);
    }
}

TEST(BandNoise, TheSameNoiseIn2500HzIsSevenDbLess)
{
    EXPECT_NEAR(snrIn2500(10.0), 10.0 - 6.9897, 1e-3);
    BandSettings s;
    s.noise = true;
    s.snrDb = 3.0;
    EXPECT_NEAR(BandChain(s, kPitch, 1).snrDb2500(), 3.0 - 6.9897, 1e-3);
    // And measured: the noise in 2500 Hz is five times that in 500 Hz.
    WhiteNoise noise(1.0e6, 9);
    std::vector<float> x(kFrames, 0.0f);
    noise.addInto(x.data(), kFrames);
    const double narrow = test::bandPower(x, kPitch - 250.0, kPitch + 250.0);
    const double wide = test::bandPower(x, 200.0, 2700.0);
    EXPECT_NEAR(test::toDb(wide / narrow), 6.99, 0.3);
}

// Cutting the stream in other blocks gives the same noise.
TEST(BandNoise, TheNoiseDoesNotDependOnTheBlocks)
{
    WhiteNoise whole(100.0, 5);
    WhiteNoise cut(100.0, 5);
    std::vector<float> a(1001, 0.0f);
    std::vector<float> b(1001, 0.0f);
    whole.addInto(a.data(), 1001);
    for (int at = 0, n = 1; at < 1001; at += n, n = n % 7 + 1)
        cut.addInto(b.data() + at, std::min(n, 1001 - at));
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace ditmora::band
