#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace ditmora::audio {
namespace {

using namespace std::chrono_literals;
using test::TapRecorder;
using test::waitUntil;
using test::WakeCounter;

constexpr int kValues = kNoiseBufferBytes / 2;

// What the fill callback saw on each call.
struct FillCall {
    int queued = 0;
    int filled = 0;
    std::vector<std::int16_t> before;  // the buffer as handed over
};

// The noise voice on the dummy driver. The test plays the GUI's part: it calls
// serviceRefills() while it waits, as the event loop does after a wake.
class EngineNoiseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio::EngineProbe(engine).setOutputTap(tap.tap());
        engine.setWakeCallback(wakes.callback());
        ASSERT_TRUE(engine.open(-1)) << engine.lastError();
        noise.setFill([this](std::int16_t* buffer, int bytes) {
            EXPECT_EQ(bytes, kNoiseBufferBytes);
            calls.push_back({noise.buffersQueued(), noise.buffersFilled(), std::vector<std::int16_t>(buffer, buffer + kValues)});
            if (!accept(static_cast<int>(calls.size())))
                return false;
            write(buffer);
            return true;
        });
    }

    // Runs the GUI side until the condition holds.
    bool serviceUntil(const std::function<bool()>& condition)
    {
        return waitUntil([&] {
            noise.serviceRefills();
            return condition();
        });
    }

    // By default every fill is accepted and writes a running counter into both
    // channels, all values, so gaps and repeats show in the tap.
    std::function<bool(int call)> accept = [](int) { return true; };
    std::function<void(std::int16_t*)> write = [this](std::int16_t* b) {
        for (int f = 0; f < kValues / 2; ++f, ++counter) {
            b[2 * f] = static_cast<std::int16_t>(counter % 30000 + 1);
            b[2 * f + 1] = static_cast<std::int16_t>(counter % 30000 + 1);
        }
    };
    int counter = 0;
    std::vector<FillCall> calls;

    TapRecorder tap;
    WakeCounter wakes;
    AudioEngine engine;
    NoiseVoice& noise = engine.noise();
};

TEST_F(EngineNoiseTest, StartFillsAndQueuesEveryBufferCountingAsItGoes)
{
    noise.start();
    EXPECT_TRUE(noise.active());
    EXPECT_EQ(noise.buffersFilled(), 4);
    ASSERT_EQ(calls.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[static_cast<std::size_t>(i)].queued, i);
        EXPECT_EQ(calls[static_cast<std::size_t>(i)].filled, i);
    }
    noise.stopNow();
}

// Played buffers come back for refilling: the wake callback fires, the GUI's
// serviceRefills() fills them, and the stream plays on without a gap.
TEST_F(EngineNoiseTest, RefillsKeepTheStreamGapless)
{
    const int seen = wakes.count();
    noise.start();
    ASSERT_TRUE(serviceUntil([&] { return noise.buffersFilled() >= 12; }));
    EXPECT_GT(wakes.count(), seen);
    EXPECT_LE(noise.buffersQueued(), 4);
    for (std::size_t i = 4; i < calls.size(); ++i)
        EXPECT_LT(calls[i].queued, 4) << "a refill only happens for a played buffer";
    noise.stopNow();

    const auto heard = tap.soundingFrames();
    ASSERT_GE(heard.size(), 8u * 2048u);
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i].first, static_cast<std::int16_t>(i % 30000 + 1)) << "frame " << i;
}

// Buffers keep what the previous fill left in them; they are zeroed only when
// the voice starts. A fill that leaves the last 99 values alone relies on that.
TEST_F(EngineNoiseTest, BuffersKeepTheirContentBetweenFills)
{
    write = [this](std::int16_t* b) {
        const int call = static_cast<int>(calls.size());
        for (int i = 0; i < kValues - 99; ++i)
            b[i] = static_cast<std::int16_t>(call);
        if (call == 1)
            for (int i = kValues - 99; i < kValues; ++i)
                b[i] = 7;  // only the very first fill writes a tail
    };
    noise.start();
    ASSERT_TRUE(serviceUntil([&] { return noise.buffersFilled() >= 9; }));
    noise.stopNow();
    for (int i = 0; i < 4; ++i)
        for (auto v : calls[static_cast<std::size_t>(i)].before)
            ASSERT_EQ(v, 0) << "start hands over zero-filled buffers";
    // Buffers come back in the order they were queued, so refill k gets the buffer
    // of fill k - 4: its head holds that fill's number, its tail what was left.
    for (std::size_t k = 4; k < calls.size(); ++k) {
        const auto& before = calls[k].before;
        EXPECT_EQ(before[0], static_cast<std::int16_t>(k - 3)) << "refill " << k;
        EXPECT_EQ(before[kValues - 100], static_cast<std::int16_t>(k - 3));
        const std::int16_t tail = (k % 4 == 0) ? 7 : 0;
        EXPECT_EQ(before[kValues - 99], tail) << "refill " << k;
        EXPECT_EQ(before[kValues - 1], tail) << "refill " << k;
    }

    calls.clear();
    noise.start();
    for (const auto& c : calls)
        for (auto v : c.before)
            ASSERT_EQ(v, 0) << "a new start zeroes the buffers again";
    noise.stopNow();
}

TEST_F(EngineNoiseTest, AFillThatRefusesFromTheStartLeavesNothingQueued)
{
    accept = [](int) { return false; };
    noise.start();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(noise.buffersFilled(), 0);
    EXPECT_EQ(noise.buffersQueued(), 0);
    EXPECT_FALSE(noise.active());
}

TEST_F(EngineNoiseTest, TheVoiceRunsDryWhenRefillsAreRefused)
{
    accept = [](int call) { return call <= 4; };
    noise.start();
    EXPECT_EQ(noise.buffersQueued(), 4);
    ASSERT_TRUE(serviceUntil([&] { return !noise.active(); }));
    EXPECT_EQ(noise.buffersFilled(), 4);
    EXPECT_EQ(noise.buffersQueued(), 0);
    EXPECT_EQ(calls.size(), 8u) << "each played buffer was offered once";
    EXPECT_EQ(tap.soundingFrames().size(), 4u * 2048u);
}

TEST_F(EngineNoiseTest, StopAfterQueuedPlaysTheQueueThenGoesInactive)
{
    noise.start();
    noise.stopAfterQueued();
    EXPECT_TRUE(noise.active());
    const int seen = wakes.count();
    ASSERT_TRUE(serviceUntil([&] { return !noise.active(); }));
    EXPECT_TRUE(wakes.waitBeyond(seen, 5s)) << "the GUI hears that the drain finished";
    EXPECT_EQ(calls.size(), 4u) << "no fills after the stop";
    EXPECT_EQ(noise.buffersQueued(), 0);
    EXPECT_EQ(tap.soundingFrames().size(), 4u * 2048u) << "every queued buffer was heard";
}

TEST_F(EngineNoiseTest, StopNowSilencesAtOnce)
{
    noise.start();
    ASSERT_TRUE(serviceUntil([&] { return !tap.soundingFrames().empty(); }));
    noise.stopNow();
    const std::size_t stoppedAt = tap.blockCount();
    EXPECT_FALSE(noise.active());
    EXPECT_EQ(noise.buffersQueued(), 0);
    ASSERT_TRUE(waitUntil([&] { return tap.blockCount() >= stoppedAt + 6; }));
    const auto blocks = tap.blocks();
    for (std::size_t b = stoppedAt + 1; b < blocks.size(); ++b)
        EXPECT_TRUE(blocks[b].silent()) << "block " << b - stoppedAt << " after the stop";
}

TEST_F(EngineNoiseTest, PauseHaltsAndResumeContinuesTheStream)
{
    noise.start();
    ASSERT_TRUE(serviceUntil([&] { return tap.soundingFrames().size() > 3000; }));
    noise.pause();
    const std::size_t pausedAt = tap.blockCount();
    std::this_thread::sleep_for(300ms);
    noise.serviceRefills();
    const auto blocks = tap.blocks();
    for (std::size_t b = pausedAt + 1; b < blocks.size(); ++b)
        ASSERT_TRUE(blocks[b].silent()) << "block " << b - pausedAt << " after the pause";
    EXPECT_TRUE(noise.active());
    noise.resume();
    const std::size_t heardBefore = tap.soundingFrames().size();
    ASSERT_TRUE(serviceUntil([&] { return tap.soundingFrames().size() > heardBefore + 5000; }));
    noise.stopNow();
    const auto heard = tap.soundingFrames();
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i].first, static_cast<std::int16_t>(i % 30000 + 1)) << "frame " << i;
}

}  // namespace
}  // namespace ditmora::audio
