#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "audio/ToneTrack.h"
#include "audio/EngineTestSupport.h"
#include "support/TestSupport.h"

namespace ditmora::audio {
namespace {

using namespace std::chrono_literals;
using test::audibleRamp;
using test::framesForMs;
using test::TapRecorder;
using test::waitUntil;
using test::WakeCounter;

// The engine on SDL's dummy driver (set by the test main): the real callback
// path, in real time, without a sound card.
class EngineToneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        audio::EngineProbe(engine).setOutputTap(tap.tap());
        engine.setWakeCallback(wakes.callback());
        ASSERT_TRUE(engine.open(-1)) << engine.lastError();
        // The clock stands still until the device takes samples.
        const std::int64_t opened = engine.now();
        ASSERT_TRUE(waitUntil([&] { return engine.now() > opened; }));
    }

    // Waits until the tap has recorded every frame up to `frame`.
    bool mixedUpTo(std::int64_t frame) { return waitUntil([&] { return tap.endFrame() >= frame; }); }

    TapRecorder tap;
    WakeCounter wakes;
    AudioEngine engine;
    ToneVoice& tone = engine.tone();
};

// The voice stays busy until only the look-ahead is left to play: that is when
// the caller places what follows.
TEST_F(EngineToneTest, BusyUntilOnlyTheLookAheadIsLeft)
{
    const int lookAheadMs = int(kLookAheadFrames * 1000 / kSampleRate);
    const auto t0 = std::chrono::steady_clock::now();
    tone.run(std::vector<std::uint8_t>(static_cast<std::size_t>(framesForMs(300)), 200));
    EXPECT_TRUE(tone.busy());
    EXPECT_GT(tone.msUntilIdle(), 300 - lookAheadMs - 50);
    EXPECT_LE(tone.msUntilIdle(), 310);
    ASSERT_TRUE(waitUntil([&] { return !tone.busy(); }));
    const auto elapsed = std::chrono::steady_clock::now() - t0;
    EXPECT_GT(elapsed, std::chrono::milliseconds(300 - lookAheadMs - 50));
    EXPECT_LT(elapsed, 3s);
    EXPECT_EQ(tone.msUntilIdle(), 0);
}

// Every sample of the buffer comes out of the mixer on the frame the placement
// names, converted exactly (127 = silence), with silence around it.
TEST_F(EngineToneTest, SamplesArriveBitExactWhereTheyWerePlaced)
{
    std::vector<std::uint8_t> samples = audibleRamp(3000);
    samples[10] = 127;
    samples[11] = 255;  // (255 - 127) * 256 saturates
    tone.run(samples);
    const auto p = audio::EngineProbe(engine).tonePlacement();
    ASSERT_EQ(p.end - p.start, 3000);
    ASSERT_TRUE(mixedUpTo(p.end + 100));
    const auto frames = tap.framesIn(p.start - 100, p.end + 100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(frames[static_cast<std::size_t>(i)].has_value());
        EXPECT_EQ(frames[static_cast<std::size_t>(i)]->first, 0);
        EXPECT_EQ(frames[static_cast<std::size_t>(3100 + i)]->first, 0);
    }
    for (int i = 0; i < 3000; ++i) {
        const auto& f = frames[static_cast<std::size_t>(100 + i)];
        ASSERT_TRUE(f.has_value()) << i;
        const int want = std::clamp(toneSampleToPcm(samples[static_cast<std::size_t>(i)]), -32768, 32767);
        ASSERT_EQ(f->first, want) << "sample " << i;
        ASSERT_EQ(f->second, want) << "sample " << i;
    }
}

TEST_F(EngineToneTest, MasterGainScalesEachChannel)
{
    engine.setMasterGain(7 * 3276, 0);
    const std::vector<std::uint8_t> samples = audibleRamp(1000);
    tone.run(samples);
    const auto p = audio::EngineProbe(engine).tonePlacement();
    ASSERT_TRUE(mixedUpTo(p.end));
    const auto frames = tap.framesIn(p.start, p.end);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t v = toneSampleToPcm(samples[static_cast<std::size_t>(i)]);
        ASSERT_EQ(frames[static_cast<std::size_t>(i)]->first, static_cast<std::int16_t>(v * 22932 / 65535)) << i;
        ASSERT_EQ(frames[static_cast<std::size_t>(i)]->second, 0) << i;
    }
}

// After stop() at most the block being mixed at that moment still carries
// sound; everything mixed later is silent.
TEST_F(EngineToneTest, StopCutsTheSoundAtOnce)
{
    tone.run(std::vector<std::uint8_t>(static_cast<std::size_t>(framesForMs(2000)), 220));
    ASSERT_TRUE(waitUntil([&] { return !tap.soundingFrames().empty(); }));
    const std::size_t blocksBefore = tap.blockCount();
    tone.stop();
    EXPECT_FALSE(tone.busy());
    EXPECT_EQ(tone.msUntilIdle(), 0);
    ASSERT_TRUE(waitUntil([&] { return tap.blockCount() >= blocksBefore + 6; }));
    const auto blocks = tap.blocks();
    for (std::size_t b = blocksBefore + 1; b < blocks.size(); ++b)
        EXPECT_TRUE(blocks[b].silent()) << "block " << b - blocksBefore << " after the stop";
}

// Paused, the voice is silent and stays busy; resumed, it plays exactly the
// samples it had not played yet: nothing lost, nothing twice.
TEST_F(EngineToneTest, PauseAndResumeKeepTheRemainingSamples)
{
    const std::vector<std::uint8_t> samples = audibleRamp(framesForMs(400));
    tone.run(samples);
    const auto p = audio::EngineProbe(engine).tonePlacement();
    ASSERT_TRUE(mixedUpTo(p.start + framesForMs(100)));
    tone.pause();
    const std::size_t pausedAt = tap.blockCount();
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(tone.busy()) << "a paused tone is still busy";
    const auto blocks = tap.blocks();
    for (std::size_t b = pausedAt + 1; b < blocks.size(); ++b)
        ASSERT_TRUE(blocks[b].silent()) << "block " << b - pausedAt << " after the pause";

    tone.resume();
    EXPECT_GT(audio::EngineProbe(engine).tonePlacement().end, p.end + framesForMs(400)) << "the rest moved to the resume time";
    ASSERT_TRUE(waitUntil([&] { return !tone.busy(); }));
    ASSERT_TRUE(mixedUpTo(audio::EngineProbe(engine).tonePlacement().end));

    const auto heard = tap.soundingFrames();
    ASSERT_EQ(heard.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(heard[i].first, toneSampleToPcm(samples[i])) << "sample " << i;
}

// The notifier wakes the GUI when the tone goes idle, the look-ahead before its
// last sample is due: busy() is already false then, and the wake is not late by
// anything like a device block.
TEST_F(EngineToneTest, WakeCallbackComesWhenTheToneGoesIdle)
{
    const int seen = wakes.count();
    tone.run(std::vector<std::uint8_t>(static_cast<std::size_t>(framesForMs(200)), 180));
    ASSERT_TRUE(wakes.waitBeyond(seen, 5s));
    EXPECT_FALSE(tone.busy());
    const std::int64_t lateBy = engine.now() + kLatencyFrames + kLookAheadFrames - audio::EngineProbe(engine).tonePlacement().end;
    EXPECT_GE(lateBy, 0);
    EXPECT_LT(lateBy, framesForMs(100));
}

// A caller that places the next buffer when the wake comes leaves no gap at all:
// each buffer starts on the frame where the one before ends, on the clock and in
// what is actually mixed.
TEST_F(EngineToneTest, BuffersPlacedOnTheirTurnFollowWithoutAGap)
{
    const std::vector<std::uint8_t> samples = audibleRamp(framesForMs(60));
    ToneVoice::Placement previous{};
    for (int i = 0; i < 9; ++i) {
        const auto p = tone.run(samples);
        EXPECT_EQ(p.end - p.start, static_cast<std::int64_t>(samples.size()));
        if (i > 0)
            EXPECT_EQ(p.start, previous.end) << "buffer " << i;
        previous = p;
        ASSERT_TRUE(waitUntil([&] { return !tone.busy(); }));
    }
    ASSERT_TRUE(mixedUpTo(previous.end));
    const auto heard = tap.soundingFrames();
    ASSERT_EQ(heard.size(), 9 * samples.size()) << "every buffer was heard whole";
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i].first, toneSampleToPcm(samples[i % samples.size()])) << "frame " << i;
}

TEST_F(EngineToneTest, RunWhileBusyQueuesBehindWhatPlays)
{
    const auto first = tone.run(audibleRamp(framesForMs(300)));
    const std::vector<std::uint8_t> second = audibleRamp(500);
    const auto p = tone.run(second);
    EXPECT_EQ(p.start, first.end);
    EXPECT_EQ(audio::EngineProbe(engine).tonePlacement().start, p.start);
    ASSERT_TRUE(waitUntil([&] { return !tone.busy(); }));
    ASSERT_TRUE(mixedUpTo(p.end));
    EXPECT_EQ(tap.soundingFrames().size(), static_cast<std::size_t>(first.end - first.start) + second.size());
    const auto frames = tap.framesIn(p.start, p.end);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(frames[static_cast<std::size_t>(i)]->first, toneSampleToPcm(second[static_cast<std::size_t>(i)]));
}

// A span taken on the timeline (a pause, or the speech voice's turn) holds the
// tone placed next back until its end.
TEST_F(EngineToneTest, ASpanOnTheTimelineHoldsTheNextToneBack)
{
    const auto a = tone.run(audibleRamp(1000));
    const std::int64_t span = engine.takeSpan(3000);
    EXPECT_EQ(span, a.end);
    EXPECT_EQ(engine.nextFrame(), a.end + 3000);
    const auto b = tone.run(audibleRamp(1000));
    EXPECT_EQ(b.start, a.end + 3000);
    EXPECT_EQ(engine.timelineEnd(), b.end);
    ASSERT_TRUE(mixedUpTo(b.end));
    const auto silence = tap.framesIn(a.end, b.start);
    for (const auto& f : silence)
        ASSERT_EQ(f->first, 0);
}

// Stop cancels everything queued ahead, pauses included: nothing more is heard,
// and the next sound starts at the present.
TEST_F(EngineToneTest, StopCancelsWhatIsQueuedAhead)
{
    tone.run(audibleRamp(framesForMs(200)));
    engine.takeSpan(framesForMs(500));
    const auto queued = tone.run(audibleRamp(framesForMs(200)));
    tone.stop();
    EXPECT_FALSE(tone.busy());
    EXPECT_EQ(engine.timelineEnd(), 0);
    EXPECT_LT(engine.nextFrame(), queued.start);
    const std::int64_t stoppedAt = engine.now();
    ASSERT_TRUE(mixedUpTo(queued.end + 100));
    for (const auto& block : tap.blocks())
        if (block.first > stoppedAt + 2 * kBlockFrames)
            ASSERT_TRUE(block.silent()) << "block at " << block.first;
}

// After a long silence the output rests (no mixing at all); the next sound opens
// it again and is heard whole.
TEST_F(EngineToneTest, TheOutputRestsWhenQuietAndWakesForTheNextSound)
{
    ASSERT_TRUE(waitUntil([&] { return audio::EngineProbe(engine).resting(); }, 20000));
    const std::size_t blocks = tap.blockCount();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(tap.blockCount(), blocks) << "nothing is mixed while resting";

    const std::vector<std::uint8_t> samples = audibleRamp(2000);
    const auto p = tone.run(samples);
    EXPECT_FALSE(audio::EngineProbe(engine).resting());
    ASSERT_TRUE(mixedUpTo(p.end));
    EXPECT_EQ(tap.soundingFrames().size(), samples.size());
}

TEST_F(EngineToneTest, ClockAdvancesInRealTime)
{
    const std::int64_t a = engine.now();
    std::this_thread::sleep_for(500ms);
    const std::int64_t b = engine.now();
    EXPECT_GT(b - a, framesForMs(400));
    EXPECT_LT(b - a, framesForMs(3000));
}

}  // namespace
}  // namespace ditmora::audio
