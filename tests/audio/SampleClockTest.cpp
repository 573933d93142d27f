#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "audio/SampleClock.h"

namespace ditmora::audio {
namespace {

using std::chrono::nanoseconds;

SteadyTime at(double seconds)
{
    return SteadyTime{} + nanoseconds(static_cast<std::int64_t>(seconds * 1e9));
}

TEST(SampleClock, RunsInRealTimeWithoutAnyDevice)
{
    SampleClock clock(at(0), kBlockFrames);
    EXPECT_DOUBLE_EQ(clock.positionAt(at(0)), 0.0);
    EXPECT_NEAR(clock.positionAt(at(1.0)), kSampleRate, 1e-6);
    EXPECT_NEAR(clock.positionAt(at(60.0)), 60.0 * kSampleRate, 1e-3);
}

TEST(SampleClock, TimeOfIsTheInverseAndNeverEarly)
{
    SampleClock clock(at(2.0), kBlockFrames);
    for (double frame : {0.0, 1.0, 511.5, 22050.0, 1e7}) {
        const SteadyTime t = clock.timeOf(frame);
        EXPECT_GE(clock.positionAt(t), frame);
        EXPECT_LT(clock.positionAt(t), frame + 0.001);
    }
}

// A simulated device: callbacks of one block each, at its own rate, woken a
// little late by the scheduler, optionally asking for two blocks back to back
// (as some sound servers do). The mixer frontier starts at the clock's position,
// as the engine does when an output opens.
struct Device {
    const char* name;
    double rateError;  // relative to 22050 Hz
    bool pairs;
};

void PrintTo(const Device& d, std::ostream* os)
{
    *os << d.name;
}

struct Outcome {
    double maxLead = -1e18;  // frontier ahead of the clock right after a callback
    double minLead = 1e18;
    double maxRateChange = 0.0;  // relative, between neighbouring callbacks
};

Outcome simulate(const Device& d, double seconds, double settleSeconds)
{
    SampleClock clock(at(0), kBlockFrames);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lateness(0.0, 0.002);
    const double period = kBlockFrames / (kSampleRate * (1.0 + d.rateError));
    std::int64_t frontier = 0;
    double lastRate = clock.framesPerSecond();
    Outcome out;
    const int callbacks = static_cast<int>(seconds / period);
    for (int k = 0; k < callbacks; ++k) {
        const double ideal = d.pairs ? (k / 2) * 2 * period : k * period;
        const SteadyTime t = at(ideal + lateness(rng));
        if (k == 0)
            frontier = static_cast<std::int64_t>(std::floor(clock.positionAt(t)));
        frontier += kBlockFrames;
        clock.observeBlock(t, frontier);
        out.maxRateChange = std::max(out.maxRateChange, std::abs(clock.framesPerSecond() / lastRate - 1.0));
        lastRate = clock.framesPerSecond();
        if (ideal >= settleSeconds) {
            const double lead = static_cast<double>(frontier) - clock.positionAt(t);
            out.maxLead = std::max(out.maxLead, lead);
            out.minLead = std::min(out.minLead, lead);
        }
    }
    return out;
}

class SampleClockDiscipline : public ::testing::TestWithParam<Device> {};

// Whatever the device's own rate, once settled the frontier never gets further
// ahead of the clock than promised, and never so far behind that tones would be
// heard late.
TEST_P(SampleClockDiscipline, KeepsTheMixerFrontierWithinTheLatency)
{
    const Outcome o = simulate(GetParam(), 60.0, 15.0);
    EXPECT_LE(o.maxLead, kMaxFrontierLead) << GetParam().name;
    EXPECT_GE(o.minLead, -kBlockFrames) << GetParam().name;
}

// Corrections are slews, not jumps: the rate moves by small steps only, even
// at the start-up burst of a device that asks for blocks in pairs.
TEST_P(SampleClockDiscipline, ChangesRateOnlyInSmallSteps)
{
    const Outcome o = simulate(GetParam(), 20.0, 0.0);
    EXPECT_LT(o.maxRateChange, 0.02) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Devices, SampleClockDiscipline,
                         ::testing::Values(Device{"exact", 0.0, false}, Device{"fast 1%", 0.01, false},
                                           Device{"slow 1%", -0.01, false}, Device{"fast 3%", 0.03, false},
                                           Device{"slow 3%", -0.03, false}, Device{"pairs", 0.0, true},
                                           Device{"pairs fast 2%", 0.02, true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n;
                         });

// A busy machine holds the audio thread up for a moment: the frontier falls
// behind. The clock takes the lag back by slewing, and must not overshoot beyond
// what the discipline promises.
TEST(SampleClock, TakesBackAStallWithoutOvershooting)
{
    SampleClock clock(at(0), kBlockFrames);
    const double period = static_cast<double>(kBlockFrames) / kSampleRate;
    std::int64_t frontier = 0;
    double t = 0.0;
    double maxLead = -1e18;
    double lastLead = 0.0;
    for (int k = 0; k < 43 * 30; ++k, t += period) {
        if (k == 430)
            t += 0.2;
        frontier += kBlockFrames;
        clock.observeBlock(at(t), frontier);
        lastLead = static_cast<double>(frontier) - clock.positionAt(at(t));
        if (k > 430)
            maxLead = std::max(maxLead, lastLead);
    }
    EXPECT_LE(maxLead, kMaxFrontierLead);
    EXPECT_NEAR(lastLead, kBlockFrames, 64) << "back in step 20 s later";
}

TEST(SampleClock, RunsOnAtItsLastRateWhenCallbacksStop)
{
    SampleClock clock(at(0), kBlockFrames);
    std::int64_t frontier = 0;
    const double period = kBlockFrames / (kSampleRate * 1.01);
    double t = 0;
    for (int k = 0; k < 2000; ++k, t += period) {
        frontier += kBlockFrames;
        clock.observeBlock(at(t), frontier);
    }
    const double rate = clock.framesPerSecond();
    const double p0 = clock.positionAt(at(t));
    EXPECT_NEAR(clock.positionAt(at(t + 10.0)) - p0, 10.0 * rate, 1e-3);
    EXPECT_NEAR(rate, kSampleRate * 1.01, kSampleRate * 0.005);
}

TEST(SampleClock, RestartKeepsThePositionContinuous)
{
    SampleClock clock(at(0), kBlockFrames);
    std::int64_t frontier = 3 * kBlockFrames;  // a device far ahead: the clock speeds up
    for (int k = 0; k < 100; ++k) {
        frontier += kBlockFrames;
        clock.observeBlock(at(k * 0.0232), frontier);
    }
    const double before = clock.positionAt(at(2.5));
    clock.restartDiscipline(at(2.5));
    EXPECT_DOUBLE_EQ(clock.positionAt(at(2.5)), before);
    EXPECT_DOUBLE_EQ(clock.framesPerSecond(), kSampleRate);
}

// A new output that takes samples only later: the clock stands still until it
// starts, and nothing reads a hold as time passing.
TEST(SampleClock, StandsStillWhileANewOutputHasNotStarted)
{
    SampleClock clock(at(0), kBlockFrames);
    clock.hold(at(1.0), 30000.0);
    EXPECT_TRUE(clock.held(at(1.0)));
    for (double t : {1.0, 1.5, 3.0, 10.9})
        EXPECT_DOUBLE_EQ(clock.positionAt(at(t)), 30000.0) << "at " << t << " s";
    // The device's first blocks tell nothing about its rate while it waits.
    clock.observeBlock(at(1.0), 30000 + kBlockFrames);
    EXPECT_DOUBLE_EQ(clock.positionAt(at(2.0)), 30000.0);
    // A frame already reached was reached when the hold began; one ahead is
    // answered with the latest the hold can end, no earlier.
    EXPECT_LE(clock.timeOf(29000.0), at(1.0));
    EXPECT_GE(clock.timeOf(30001.0), at(1.0) + kMaxStartHold);

    clock.release(at(2.8), 30512.0);
    EXPECT_FALSE(clock.held(at(2.8)));
    EXPECT_DOUBLE_EQ(clock.positionAt(at(2.8)), 30512.0);
    EXPECT_NEAR(clock.positionAt(at(3.8)), 30512.0 + kSampleRate, 1e-6);
    EXPECT_NEAR(std::chrono::duration<double>(clock.timeOf(30512.0 + kSampleRate) - at(3.8)).count(), 0.0, 1e-6);
}

// A device that never starts holds nothing for ever: the clock runs on from where
// it stood once the longest hold is over.
TEST(SampleClock, AHoldEndsByItselfAfterTheLongestStart)
{
    SampleClock clock(at(0), kBlockFrames);
    clock.hold(at(1.0), 5000.0);
    const double holdEnd = 1.0 + std::chrono::duration<double>(kMaxStartHold).count();
    EXPECT_DOUBLE_EQ(clock.positionAt(at(holdEnd)), 5000.0);
    EXPECT_FALSE(clock.held(at(holdEnd)));
    EXPECT_NEAR(clock.positionAt(at(holdEnd + 2.0)), 5000.0 + 2.0 * kSampleRate, 1e-6);
    // From then on the discipline follows the device as usual.
    clock.observeBlock(at(holdEnd + 2.0), 5000 + 2 * kSampleRate + kBlockFrames);
    EXPECT_NEAR(clock.positionAt(at(holdEnd + 2.0)), 5000.0 + 2.0 * kSampleRate, 1e-6);
}

}  // namespace
}  // namespace ditmora::audio
