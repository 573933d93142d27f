// The chain as the mixer and the renderer will run it.
#include "BandMeasure.h"

#include "band/BandChain.h"
#include "band/ChainLimits.h"
#include "band/QrmPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ditmora::band {
namespace {

constexpr double kPitch = 600.0;

// Samples of every kind the accumulator holds: tone, speech and static on top
// of each other past 16 bits, both channels alike or not.
std::vector<std::int32_t> mixedBlock(int frames)
{
    std::vector<std::int32_t> stereo(2 * static_cast<std::size_t>(frames));
    std::uint32_t v = 12345;
    for (auto& s : stereo) {
        v = v * 1664525u + 1013904223u;
        s = static_cast<std::int32_t>(v >> 12) - (1 << 19);
    }
    return stereo;
}

TEST(BandChain, CleanPassesEverySampleThroughUntouched)
{
    const BandSettings clean = applyPreset(Preset::Clean);
    EXPECT_EQ(clean, BandSettings{});
    BandChain chain(clean, kPitch, 99);
    EXPECT_TRUE(chain.clean());
    EXPECT_EQ(chain.latencyFrames(), 0);
    const std::vector<std::int32_t> before = mixedBlock(5000);
    std::vector<std::int32_t> after = before;
    chain.process(after.data(), 5000);
    EXPECT_EQ(after, before);
    std::vector<float> mono = test::sine(kPitch, 32512.0, 3000);
    const std::vector<float> monoBefore = mono;
    chain.process(mono.data(), 3000);
    EXPECT_EQ(mono, monoBefore);
}

TEST(BandChain, EveryOtherPresetChangesTheSound)
{
    for (const Preset p : {Preset::Good, Preset::Moderate, Preset::Poor, Preset::Flutter, Preset::ContestWeekend}) {
        SCOPED_TRACE(std::string(presetName(p)));
        const BandSettings s = applyPreset(p);
        EXPECT_FALSE(isClean(s));
        EXPECT_EQ(firstInvalid(s), std::nullopt);
        EXPECT_EQ(presetFromName(presetName(p)), p);
        BandChain chain(s, kPitch, 1);
        std::vector<float> x = test::sine(kPitch, 32512.0, 4096);
        const std::vector<float> before = x;
        chain.process(x.data(), 4096);
        EXPECT_NE(x, before);
    }
    EXPECT_EQ(presetFromName("contest weekend"), std::nullopt);
}

// The same seed gives the same band, sample for sample; another seed another.
TEST(BandChain, TheSeedDecidesEverything)
{
    const BandSettings s = applyPreset(Preset::ContestWeekend);
    auto run = [&](std::uint64_t seed) {
        BandChain chain(s, kPitch, seed);
        for (int i = 0; i < chain.stations(); ++i) {
            chain.station(i).keys().push(true, 3000);
            chain.station(i).keys().push(false, 2000 + 100 * i);
        }
        std::vector<std::int32_t> stereo = mixedBlock(8000);
        for (int at = 0; at < 8000; at += 512)
            chain.process(stereo.data() + 2 * at, std::min(512, 8000 - at));
        return stereo;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// Whatever is on, the wanted signal comes out the same fixed time later: the
// band changes levels, never the keying.
TEST(BandChain, TheKeyingKeepsItsPlaceUnderEveryCondition)
{
    BandSettings noiseOnly;
    noiseOnly.noise = true;
    noiseOnly.snrDb = 60.0;
    BandSettings slowFading;
    slowFading.fading = Fading::Qsb;
    BandSettings stations;
    stations.qrmStations = 3;  // never keyed here: silent
    for (const BandSettings& s : {noiseOnly, slowFading, stations}) {
        BandChain chain(s, kPitch, 3);
        ASSERT_EQ(chain.latencyFrames(), Hilbert::kDelay);
        // A key-down from frame 1000 to 3000, then silence.
        std::vector<float> x(6000, 0.0f);
        const std::vector<float> tone = test::sine(kPitch, 20000.0, 2000);
        std::copy(tone.begin(), tone.end(), x.begin() + 1000);
        chain.process(x.data(), 6000);
        // Where the output is loud: from 1000 + delay to 3000 + delay.
        int first = -1;
        int last = -1;
        for (int i = 0; i < 6000; ++i) {
            if (std::fabs(x[std::size_t(i)]) > 2000.0f) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        EXPECT_NEAR(first, 1000 + Hilbert::kDelay, 3);
        EXPECT_NEAR(last, 3000 + Hilbert::kDelay, 3);
    }
}

// Ten stations keyed solid and the wanted signal silent: next to nothing is
// heard on the wanted pitch (Goertzel at the pitch against the stations'
// own level), unless a station is asked to sit there.
TEST(BandChain, StationsStayOffTheWantedPitchUnlessAsked)
{
    for (const bool zeroBeat : {false, true}) {
        SCOPED_TRACE(zeroBeat);
        BandSettings s;
        s.qrmStations = 10;
        s.qrmLevelDb = 0.0;
        s.qrmZeroBeat = zeroBeat;
        s.filter = true;
        s.bandwidthHz = 500.0;
        BandChain chain(s, kPitch, 11);
        for (int i = 0; i < chain.stations(); ++i)
            chain.station(i).keys().push(true, 10 * kRateHz);
        std::vector<float> x(2 * kRateHz, 0.0f);
        chain.process(x.data(), static_cast<int>(x.size()));
        const std::vector<float> settled(x.begin() + kRateHz / 2, x.end());
        // Within +-20 Hz of the pitch, where a station would beat with it.
        double onPitch = 0.0;
        for (double hz = kPitch - 20.0; hz <= kPitch + 20.0; hz += 1.0)
            onPitch = std::max(onPitch, test::toneAmplitude(settled, hz));
        const double full = BandChain::kFullTone * chain.outputGain();
        if (zeroBeat)
            EXPECT_GT(onPitch, 0.2 * full);
        else
            EXPECT_LT(onPitch, 0.02 * full);
    }
}

TEST(BandChain, QrmPlansKeepClearOfThePitch)
{
    int drawn = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        for (const double pitch : {450.0, 600.0, 950.0}) {
            for (const double width : {100.0, 500.0, 2700.0}) {
                const auto plan = planQrm(10, -6.0, pitch, width, false, seed);
                ASSERT_EQ(plan.size(), 10u);
                for (const QrmStation& st : plan) {
                    ++drawn;
                    EXPECT_GE(std::fabs(st.offsetHz), kZeroBeatGuardHz);
                    EXPECT_GE(pitch + st.offsetHz, kLowestToneHz);
                    EXPECT_LE(std::fabs(st.offsetHz), std::max(width / 2.0 + 150.0, 2.0 * kZeroBeatGuardHz));
                    EXPECT_LE(st.levelDb, -6.0);
                    EXPECT_GE(st.levelDb, -12.0);
                }
                const auto asked = planQrm(3, -6.0, pitch, width, true, seed);
                EXPECT_LE(std::fabs(asked[0].offsetHz), 10.0);
            }
        }
    }
    EXPECT_EQ(drawn, 200 * 9 * 10);
    EXPECT_TRUE(planQrm(0, 0.0, 600.0, 500.0, false, 1).empty());
    EXPECT_TRUE(planQrm(-3, 0.0, 600.0, 500.0, false, 1).empty());
}

// RIT moves the tones, not the filter: a wanted tone moved out of a narrow
// filter is lost, one moved back in is heard.
TEST(BandChain, RitMovesTheTonesAgainstTheFilter)
{
    BandSettings s;
    s.filter = true;
    s.bandwidthHz = 200.0;
    auto heardAt = [&](double rit, double toneHz, double listenHz) {
        s.ritHz = rit;
        BandChain chain(s, kPitch, 1);
        std::vector<float> x = test::sine(toneHz, 1000.0, kRateHz);
        chain.process(x.data(), kRateHz);
        const std::vector<float> settled(x.begin() + kRateHz / 4, x.end());
        return test::toneAmplitude(settled, listenHz) / 1000.0;
    };
    // 300 Hz off is one filter width past its edge: 30 dB down.
    EXPECT_LT(heardAt(300.0, kPitch, kPitch + 300.0), 0.035);          // moved out
    EXPECT_NEAR(heardAt(-300.0, kPitch + 300.0, kPitch), 1.0, 0.03);  // brought in
    EXPECT_LT(heardAt(0.0, kPitch + 300.0, kPitch + 300.0), 0.035);    // out without it
}

}  // namespace
}  // namespace ditmora::band
