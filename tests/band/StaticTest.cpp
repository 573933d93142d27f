// Static crashes: as many a second as set, as strong as set, and silence
// between them.
#include "band/ChainLimits.h"
#include "band/StaticCrashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ditmora::band {
namespace {

// Finds where crashes start, block by block: where sound follows at least
// 0.1 s of exact silence. Keeps the highest |x| of each crash's first 2 ms.
struct Onsets {
    int count = 0;
    std::vector<double> peaks;
    std::int64_t silentFrames = 0;
    std::int64_t frames = 0;
    int silent = kRateHz / 10;
    int headLeft = 0;

    void feed(const float* x, int n)
    {
        frames += n;
        for (int i = 0; i < n; ++i) {
            if (headLeft > 0) {
                peaks.back() = std::max(peaks.back(), double(std::fabs(x[i])));
                --headLeft;
            }
            if (x[i] == 0.0f) {
                ++silent;
                ++silentFrames;
                continue;
            }
            if (silent >= kRateHz / 10) {
                ++count;
                peaks.push_back(std::fabs(x[i]));
                headLeft = kRateHz / 500 - 1;
            }
            silent = 0;
        }
    }
};

TEST(BandStatic, CrashesComeAtTheSetRateAndLevel)
{
    // Few enough a second that crashes seldom run into each other.
    for (const double rate : {0.2, 0.5}) {
        SCOPED_TRACE(rate);
        constexpr double kRms = 1000.0;
        StaticCrashes crashes(kRms, rate, 21);
        const int seconds = 1000;
        Onsets o;
        std::vector<float> x(4096);
        for (std::int64_t at = 0; at < std::int64_t(seconds) * kRateHz; at += 4096) {
            std::fill(x.begin(), x.end(), 0.0f);
            crashes.addInto(x.data(), 4096);
            o.feed(x.data(), 4096);
        }
        // Poisson: the count is rate * time within a few of its square roots,
        // less the few that start inside another's tail.
        const double expected = rate * seconds;
        EXPECT_GT(o.count, 0.75 * expected);
        EXPECT_LT(o.count, expected + 3.0 * std::sqrt(expected));
        // A crash's start: Gaussian noise of the set rms over 2 ms (44
        // frames) peaks near 2.2 rms; the median over all crashes sits there
        // within a couple of dB.
        std::vector<double> peaks = o.peaks;
        std::nth_element(peaks.begin(), peaks.begin() + long(peaks.size() / 2), peaks.end());
        const double median = peaks[peaks.size() / 2];
        EXPECT_NEAR(20.0 * std::log10(median / (2.2 * kRms)), 0.0, 2.0);
        // And they die away: most of the time is silence.
        EXPECT_GT(double(o.silentFrames) / double(o.frames), 1.0 - rate);
    }
}

TEST(BandStatic, NoRateNoCrashes)
{
    StaticCrashes none(1000.0, 0.0, 1);
    std::vector<float> x(kRateHz, 0.0f);
    none.addInto(x.data(), kRateHz);
    EXPECT_EQ(std::count(x.begin(), x.end(), 0.0f), kRateHz);
}

}  // namespace
}  // namespace ditmora::band
