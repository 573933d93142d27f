// Fading as the Watterson model has it: a Rayleigh envelope whose level
// crossings follow the Doppler spread that was set.
#include "BandMeasure.h"

#include "band/ChainLimits.h"
#include "band/DopplerTap.h"
#include "band/FadingPath.h"
#include "band/FadingProfile.h"
#include "band/Signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace ditmora::band {
namespace {

// Upward crossings per second of the envelope at rho times its rms, for a
// Gaussian Doppler spectrum of spread 2 sigma: sqrt(pi) * spread * rho * e^-rho^2.
double theoreticalCrossings(double spreadHz, double rho)
{
    return std::sqrt(std::numbers::pi) * spreadHz * rho * std::exp(-rho * rho);
}

// The power of a Rayleigh envelope (mean 1 as set, within meanTolerance):
// its standard deviation equals its mean, and the envelope crosses 0.3 and 1
// times its rms as often as the spread makes it, each within 10 and 15 %.
void expectRayleigh(const std::vector<double>& power, double seconds, double spreadHz, double meanTolerance)
{
    const test::Moments m = test::moments(power);
    EXPECT_NEAR(m.mean, 1.0, meanTolerance);
    EXPECT_NEAR(m.sd / m.mean, 1.0, 0.1);
    for (const double rho : {0.3, 1.0}) {
        // A crossing of the envelope at rho * rms is one of the power at rho^2 * mean.
        const int count = test::upwardCrossings(power, rho * rho * m.mean);
        EXPECT_NEAR(count / seconds / theoreticalCrossings(spreadHz, rho), 1.0, 0.15) << "rho " << rho;
    }
}

// The tap itself, over about 6000 crossings of its rms level for every spread
// (the low-rate sequence is the process; the audio between is interpolated).
TEST(BandFading, TheTapIsRayleighWithTheCrossingRateOfItsSpread)
{
    for (const double spread : {0.1, 0.5, 1.0, 10.0}) {
        SCOPED_TRACE(spread);
        DopplerTap tap(spread, 1.0, 77);
        const int values = 300000;
        std::vector<double> power(values);
        for (double& p : power)
            p = std::norm(tap.nextLowRate());
        const double seconds = static_cast<double>(values) * tap.interval() / kRate;
        expectRayleigh(power, seconds, spread, 0.05);
    }
}

// A steady carrier through a whole path at audio rate: one path of flutter,
// and two delayed paths (each Rayleigh, so their sum is too).
TEST(BandFading, ACarrierFadesAsTheModelSaysAtAudioRate)
{
    struct Case {
        FadingChannel channel;
        double seconds;
    };
    const Case cases[] = {
        {{1, 10.0, 0.0}, 120.0},
        {{2, 20.0, 2.0}, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel.paths);
        SignalSpec spec;
        spec.frequencyHz = 700.0;
        spec.peak = 1.0;
        spec.fading = c.channel;
        Signal carrier(spec, 5);
        const auto frames = static_cast<std::int64_t>(c.seconds * kRate);
        carrier.keys().push(true, frames + kRateHz);
        std::vector<float> re(kMaxBlockFrames);
        std::vector<float> im(kMaxBlockFrames);
        std::vector<double> power;
        power.reserve(static_cast<std::size_t>(frames / 16) + 1);
        for (std::int64_t at = 0; at < frames; at += kMaxBlockFrames) {
            std::fill(re.begin(), re.end(), 0.0f);
            std::fill(im.begin(), im.end(), 0.0f);
            carrier.addInto(re.data(), im.data(), kMaxBlockFrames);
            // Every 16th frame: still 60 values per cycle of the fastest fading.
            for (int i = at == 0 ? 512 : 0; i < kMaxBlockFrames; i += 16)
                power.push_back(double(re[std::size_t(i)]) * re[std::size_t(i)] + double(im[std::size_t(i)]) * im[std::size_t(i)]);
        }
        expectRayleigh(power, c.seconds, c.channel.spreadHz, 0.1);
    }
}

// The conditions of the mid-latitude table and the settable ranges.
TEST(BandFading, ProfilesHaveTheirPathsDelaysAndSpreads)
{
    struct Row {
        Fading profile;
        double asked;
        int paths;
        double delayMs;
        double spreadHz;
    };
    const Row rows[] = {
        {Fading::Off, 1.0, 0, 0.0, 0.0},
        {Fading::Qsb, NAN, 1, 0.0, 0.2},
        {Fading::Qsb, 0.01, 1, 0.0, 0.1},
        {Fading::Qsb, 5.0, 1, 0.0, 0.6},
        {Fading::Quiet, 3.0, 2, 0.5, 0.1},
        {Fading::Moderate, NAN, 2, 1.0, 0.5},
        {Fading::Disturbed, 0.2, 2, 2.0, 1.0},
        {Fading::Flutter, NAN, 1, 0.0, 10.0},
        {Fading::Flutter, 1.0, 1, 0.0, 3.0},
        {Fading::Flutter, 40.0, 1, 0.0, 33.0},
        {Fading::Custom, 2.5, 1, 0.0, 2.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(fadingName(r.profile)) + " " + std::to_string(r.asked));
        const FadingChannel c = channelFor(r.profile, r.asked);
        EXPECT_EQ(c.paths, r.paths);
        EXPECT_DOUBLE_EQ(c.delayMs, r.delayMs);
        if (r.paths > 0)
            EXPECT_DOUBLE_EQ(c.spreadHz, r.spreadHz);
        EXPECT_EQ(fadingFromName(fadingName(r.profile)), r.profile);
    }
    const FadingChannel custom = channelFor(Fading::Custom, 0.3, 2, 99.0);
    EXPECT_EQ(custom.paths, 2);
    EXPECT_DOUBLE_EQ(custom.delayMs, kMaxPathDelayMs);
    EXPECT_FALSE(fadingFromName("Quiet"));
    EXPECT_FALSE(fadingFromName(""));
}

// The second path is the first one delayed: a single key-down heard through
// it starts exactly the profile's delay later.
TEST(BandFading, TheSecondPathIsDelayedByTheProfilesDelay)
{
    FadingPath path(channelFor(Fading::Disturbed, NAN), 3);
    ASSERT_EQ(path.delayFrames(), 44);  // 2 ms
    std::vector<float> re(256, 0.0f);
    std::vector<float> im(256, 0.0f);
    re[10] = 1.0f;  // an impulse
    std::vector<float> outRe(256, 0.0f);
    std::vector<float> outIm(256, 0.0f);
    path.addInto(re.data(), im.data(), outRe.data(), outIm.data(), 256, false);
    for (int i = 0; i < 256; ++i) {
        const bool expected = i == 10 || i == 10 + 44;
        EXPECT_EQ(outRe[std::size_t(i)] != 0.0f || outIm[std::size_t(i)] != 0.0f, expected) << i;
    }
}

}  // namespace
}  // namespace ditmora::band
