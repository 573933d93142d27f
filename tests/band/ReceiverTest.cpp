// The receiver: its filter's edges and skirts, and the AGC's attack and release.
#include "BandMeasure.h"

#include "band/Agc.h"
#include "band/BandChain.h"
#include "band/ChainLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ditmora::band {
namespace {

// A tone's level through a chain that has only its filter on, in dB.
double throughFilter(const BandSettings& s, double pitch, double hz)
{
    BandChain chain(s, pitch, 1);
    std::vector<float> x = test::sine(hz, 1000.0, kRateHz);
    chain.process(x.data(), static_cast<int>(x.size()));
    // The narrowest filter rings for tens of milliseconds: measure after that.
    const std::vector<float> settled(x.begin() + kRateHz / 4, x.end());
    return 20.0 * std::log10(test::toneAmplitude(settled, hz) / 1000.0);
}

TEST(BandReceiver, FilterEdgesAreAtMinus3DbAndTheSkirtsFall)
{
    struct Row {
        double pitch;
        double width;
        double low;  // where the filter's edges land
        double high;
    };
    const Row rows[] = {
        {600.0, 100.0, 550.0, 650.0},
        {600.0, 500.0, 350.0, 850.0},
        {450.0, 250.0, 325.0, 575.0},
        // Too wide to sit around the pitch: it starts at 100 Hz.
        {600.0, 2700.0, 100.0, 2800.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.width);
        BandSettings s;
        s.filter = true;
        s.bandwidthHz = r.width;
        BandChain chain(s, r.pitch, 1);
        ASSERT_TRUE(chain.filter());
        EXPECT_DOUBLE_EQ(chain.filter()->lowHz(), r.low);
        EXPECT_DOUBLE_EQ(chain.filter()->highHz(), r.high);
        EXPECT_NEAR(throughFilter(s, r.pitch, r.low), -3.01, 0.1);
        EXPECT_NEAR(throughFilter(s, r.pitch, r.high), -3.01, 0.1);
        EXPECT_NEAR(throughFilter(s, r.pitch, std::sqrt(r.low * r.high)), 0.0, 0.1);
        // One and two widths beyond the upper edge, and far below the band.
        EXPECT_LT(throughFilter(s, r.pitch, r.high + r.width), -28.0);
        EXPECT_LT(throughFilter(s, r.pitch, r.high + 2.0 * r.width), -42.0);
        EXPECT_LT(throughFilter(s, r.pitch, 50.0), -24.0);
        // What the filter does is what its design says, down the skirts.
        for (const double hz : {r.low * 0.8, r.high * 1.2, r.high + r.width})
            EXPECT_NEAR(throughFilter(s, r.pitch, hz), 20.0 * std::log10(chain.filter()->response(hz)), 0.3) << hz;
    }
}

// Peak of |x| over [from, to) seconds.
double peakIn(const std::vector<float>& x, double from, double to)
{
    const auto a = static_cast<std::size_t>(from * kRate);
    const auto b = static_cast<std::size_t>(to * kRate);
    float peak = 0.0f;
    for (std::size_t i = a; i < b; ++i)
        peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

// A tone that jumps 20 dB up and, later, 20 dB down again. The AGC pulls the
// jump back to its target within a few attack times, no sooner than the
// attack allows; after the drop it lifts the gain again with the release time.
TEST(BandReceiver, AgcAttackAndRelease)
{
    constexpr double kAttackMs = 5.0;
    constexpr double kReleaseMs = 200.0;
    constexpr double kTarget = 10000.0;
    Agc agc(kTarget, kAttackMs, kReleaseMs, 100.0);
    std::vector<float> x = test::sine(700.0, 1000.0, 4 * kRateHz);
    for (std::size_t i = kRateHz; i < 2 * std::size_t(kRateHz); ++i)
        x[i] *= 10.0f;  // seconds 1..2 are 20 dB louder
    agc.process(x.data(), static_cast<int>(x.size()));
    const double a = kAttackMs / 1000.0;
    const double r = kReleaseMs / 1000.0;
    // Settled on the quiet tone.
    EXPECT_NEAR(peakIn(x, 0.8, 1.0) / kTarget, 1.0, 0.02);
    // The jump comes through loud at first, then is pulled in.
    EXPECT_GT(peakIn(x, 1.0, 1.0 + a / 2), 3.0 * kTarget);
    EXPECT_NEAR(peakIn(x, 1.0 + 6 * a, 1.2) / kTarget, 1.0, 0.12);
    EXPECT_NEAR(peakIn(x, 1.8, 2.0) / kTarget, 1.0, 0.02);
    // After the drop the tone is 20 dB down, and comes back with the release.
    EXPECT_LT(peakIn(x, 2.0, 2.0 + 0.05 * r), 0.15 * kTarget);
    EXPECT_LT(peakIn(x, 2.0 + r, 2.0 + 1.1 * r), 0.6 * kTarget);
    EXPECT_NEAR(peakIn(x, 2.0 + 8 * r, 4.0) / kTarget, 1.0, 0.05);
}

// The gain never exceeds its ceiling, so silence is not pumped up.
TEST(BandReceiver, AgcGainHasACeiling)
{
    Agc agc(10000.0, 5.0, 100.0, 10.0);
    std::vector<float> x = test::sine(700.0, 10.0, kRateHz);
    agc.process(x.data(), kRateHz);
    EXPECT_NEAR(agc.gain(), 10.0, 1e-9);
    EXPECT_NEAR(peakIn(x, 0.5, 1.0), 100.0, 1.0);
}

}  // namespace
}  // namespace ditmora::band
