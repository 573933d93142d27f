#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTestSupport.h"
#include "audio/EngineTiming.h"
#include "audio/ToneTrack.h"
#include "support/LateOutput.h"
#include "support/TestSupport.h"

namespace ditmora::audio {
namespace {

using namespace std::chrono_literals;
using test::audibleRamp;
using test::framesForMs;
using test::TapRecorder;
using test::waitUntil;

// Sets an environment variable for the lifetime of the object. SDL reads
// SDL_AUDIODRIVER whenever its audio subsystem starts, which an engine does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Plays a 300 ms buffer and checks that it is over in about real time and that
// the mixer really rendered it (all of it, unless a starved machine made the
// mixer skip ahead).
void expectRealTimePlayback(AudioEngine& engine, TapRecorder& tap)
{
    const auto samples = audibleRamp(framesForMs(300));
    const auto t0 = std::chrono::steady_clock::now();
    const auto placed = engine.tone().run(samples);
    ASSERT_TRUE(waitUntil([&] { return engine.heardFrame() >= placed.end; }));
    const auto elapsed = std::chrono::steady_clock::now() - t0;
    EXPECT_GT(elapsed, 250ms);
    EXPECT_LT(elapsed, 3s);
    ASSERT_TRUE(waitUntil([&] { return tap.soundingFrames().size() >= samples.size() / 2; }));
}

// Outputs that start late, or stop taking samples for a while once they play:
// the tone placed at once is heard whole, sample for sample. An output that
// starts late holds the clock, so the engine counts the tone as heard only once
// its last sample has come out. (A stall while playing is noticed only when the
// device takes samples again: the clock steps back then.)
TEST(AudioEngineDevices, AnOutputThatStartsLateOrStallsHearsEverySample)
{
    struct Case {
        const char* what;
        std::chrono::milliseconds startDelay;
        test::LateOutput::Stall stall;
    };
    const Case cases[] = {
        {"starts 1.5 s late", 1500ms, {}},
        {"stalls 1.5 s while playing", 0ms, {2, 1500ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto logs = std::make_shared<std::vector<std::shared_ptr<test::LateOutput::Log>>>();
        AudioEngine engine;
        audio::EngineProbe(engine).setOutputOpener(test::LateOutput::opener(c.startDelay, logs, c.stall));
        ASSERT_TRUE(engine.open(-1));
        const auto samples = audibleRamp(framesForMs(600));
        const auto placed = engine.tone().run(samples);
        ASSERT_TRUE(waitUntil([&] { return engine.heardFrame() >= placed.end; }));
        const auto heardAt = std::chrono::steady_clock::now();
        ASSERT_EQ(logs->size(), 1u);
        const auto& log = *logs->back();
        ASSERT_TRUE(waitUntil([&] {
            std::lock_guard lock(log.mutex);
            return log.left.size() > samples.size() + std::size_t(c.stall.afterBlocks + 4) * std::size_t(log.blockFrames);
        }));
        std::vector<std::int16_t> played;
        {
            std::lock_guard lock(log.mutex);
            played = log.left;
        }
        const auto first = std::find_if(played.begin(), played.end(), [](std::int16_t v) { return v != 0; });
        ASSERT_GE(played.end() - first, std::ptrdiff_t(samples.size()));
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(first[std::ptrdiff_t(i)], toneSampleToPcm(samples[i])) << "sample " << i;
        const auto lastOut = log.heardAt(std::size_t(first - played.begin()) + samples.size() - 1);
        ASSERT_TRUE(lastOut);
        if (c.stall.length.count() == 0)
            EXPECT_GE(heardAt, *lastOut) << "counted as heard before it came out";
    }
}

TEST(AudioEngineDevices, DummyDriverOffersOneDeviceAndOpensIt)
{
    AudioEngine engine;
    EXPECT_EQ(engine.deviceCount(), 1);
    EXPECT_FALSE(engine.deviceName(0).empty());
    EXPECT_EQ(engine.deviceName(5), "");
    EXPECT_TRUE(engine.open(-1)) << engine.lastError();
    EXPECT_TRUE(audio::EngineProbe(engine).isSilentClock()) << "the dummy driver is silent";
    EXPECT_TRUE(engine.selectDevice(0));
    EXPECT_EQ(engine.selectedDevice(), 0);
    EXPECT_EQ(engine.lastError(), "");
    std::string reason;
    EXPECT_FALSE(engine.takeDeviceFailure(&reason));
}

// Before open() the engine already keeps time: nothing waits forever on an
// engine that was never given a device.
TEST(AudioEngineDevices, PlaysOnTheSilentClockBeforeOpen)
{
    TapRecorder tap;
    AudioEngine engine;
    audio::EngineProbe(engine).setOutputTap(tap.tap());
    EXPECT_TRUE(audio::EngineProbe(engine).isSilentClock());
    expectRealTimePlayback(engine, tap);
}

TEST(AudioEngineDevices, ADeviceIndexThatDoesNotExistFallsBackToTheSilentClock)
{
    TapRecorder tap;
    AudioEngine engine;
    audio::EngineProbe(engine).setOutputTap(tap.tap());
    EXPECT_FALSE(engine.open(7));
    EXPECT_NE(engine.lastError(), "");
    EXPECT_TRUE(audio::EngineProbe(engine).isSilentClock());
    EXPECT_EQ(engine.selectedDevice(), 7);
    expectRealTimePlayback(engine, tap);
}

TEST(AudioEngineDevices, WithoutAnyAudioDriverPlaybackKeepsRealTime)
{
    ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
    TapRecorder tap;
    AudioEngine engine;
    audio::EngineProbe(engine).setOutputTap(tap.tap());
    EXPECT_EQ(engine.deviceCount(), 0);
    EXPECT_FALSE(engine.open(-1));
    EXPECT_NE(engine.lastError(), "");
    EXPECT_TRUE(audio::EngineProbe(engine).isSilentClock());
    expectRealTimePlayback(engine, tap);

    // The noise voice drains on the silent clock too.
    engine.noise().setFill([](std::int16_t*, int) { return true; });
    engine.noise().start();
    engine.noise().stopAfterQueued();
    EXPECT_TRUE(waitUntil([&] { return !engine.noise().active(); }));
}

// Reopening keeps the voices' state: a tone that was playing goes on and ends.
TEST(AudioEngineDevices, ReopeningKeepsATonePlaying)
{
    TapRecorder tap;
    AudioEngine engine;
    audio::EngineProbe(engine).setOutputTap(tap.tap());
    ASSERT_TRUE(engine.open(-1));
    engine.tone().run(audibleRamp(framesForMs(400)));
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(engine.selectDevice(0));
    EXPECT_TRUE(engine.tone().busy());
    EXPECT_TRUE(waitUntil([&] { return !engine.tone().busy(); }));
    const std::size_t heard = tap.soundingFrames().size();
    EXPECT_GT(heard, static_cast<std::size_t>(framesForMs(200)));
    EXPECT_LE(heard, static_cast<std::size_t>(framesForMs(400))) << "no sample is played twice";
}

// Where a frame of the newest output's log came out, by the first sample that
// is not silence: the start of the tone placed.
std::optional<std::chrono::steady_clock::time_point> firstSoundHeard(const test::LateOutput::Log& log)
{
    std::size_t index = 0;
    {
        std::lock_guard lock(log.mutex);
        const auto it = std::find_if(log.left.begin(), log.left.end(), [](std::int16_t v) { return v != 0; });
        if (it == log.left.end())
            return std::nullopt;
        index = std::size_t(it - log.left.begin());
    }
    return log.heardAt(index);
}

// Ordinary playback asks a real output for a buffer that rides out a busy
// machine (a sound server's buffer is one block: 23 ms ran dry under load), live
// use for its short blocks; on either the engine's heard time of a tone is when
// the output really plays it.
TEST(AudioEngineDevices, OrdinaryPlaybackAsksForALongBufferLiveUseForShortBlocks)
{
    auto logs = std::make_shared<std::vector<std::shared_ptr<test::LateOutput::Log>>>();
    AudioEngine engine;
    // Each output plays its first block 200 ms after it took it, as a sound
    // server's stream does, and asks for the next one as that block begins.
    audio::EngineProbe(engine).setOutputOpener(test::LateOutput::opener(200ms, logs));
    ASSERT_TRUE(engine.open(-1));
    EXPECT_GE(logs->back()->blockFrames, framesForMs(80)) << "ordinary playback";
    EXPECT_EQ(audio::EngineProbe(engine).outputBlockFrames(), logs->back()->blockFrames);

    struct Case {
        const char* what;
        int liveBlock;  // 0: none
    };
    for (const Case c : {Case{"ordinary", 0}, Case{"live use", kLiveBlockFrames}}) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<AudioEngine::LiveUse> live;
        if (c.liveBlock > 0) {
            live = engine.beginLiveUse(c.liveBlock);
            EXPECT_EQ(logs->back()->blockFrames, c.liveBlock);
        }
        // Once the output plays (its clock released), a tone placed now.
        std::this_thread::sleep_for(500ms);
        const auto placed = engine.tone().run(audibleRamp(framesForMs(100)));
        const auto byEngine = engine.heardTime(placed.start);
        ASSERT_TRUE(waitUntil([&] { return firstSoundHeard(*logs->back()).has_value(); }));
        const auto heard = *firstSoundHeard(*logs->back());
        const double offMs = std::chrono::duration<double, std::milli>(byEngine - heard).count();
        EXPECT_NEAR(offMs, 0.0, 15.0) << "the engine's heard time against the output's";
        ASSERT_TRUE(waitUntil([&] { return engine.heardFrame() > placed.end; }));
    }
}

// The mixer takes a long block at once, well ahead of the clock: the player's
// turn comes early enough that a GUI thread some tens of milliseconds late still
// places the next sound right where the last one ends.
TEST(AudioEngineDevices, ALateTurnLeavesNoGapOnALongBuffer)
{
    auto logs = std::make_shared<std::vector<std::shared_ptr<test::LateOutput::Log>>>();
    AudioEngine engine;
    audio::EngineProbe(engine).setOutputOpener(test::LateOutput::opener(200ms, logs));
    ASSERT_TRUE(engine.open(-1));
    ASSERT_GT(audio::EngineProbe(engine).outputBlockFrames(), kBlockFrames);
    // A run starts: the player places what its look-ahead asks for at once.
    auto last = engine.tone().run(audibleRamp(framesForMs(50)));
    while (!engine.tone().busy()) {
        const auto next = engine.tone().run(audibleRamp(framesForMs(50)));
        ASSERT_EQ(next.start, last.end);
        last = next;
    }
    for (int k = 0; k < 20; ++k) {
        while (const int ms = engine.tone().msUntilIdle())
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::this_thread::sleep_for(25ms);  // a busy GUI thread
        const auto next = engine.tone().run(audibleRamp(framesForMs(50)));
        ASSERT_EQ(next.start, last.end) << "gap stretched before tone " << k + 1;
        last = next;
    }
}

// Live use reopens the output in short blocks at once, and a tone that was
// playing goes on: what the old output had mixed ahead is mixed again, nothing
// is lost. The shortest block asked for wins; when live use ends the output
// keeps its blocks (nothing is cut for it) until it next opens.
TEST(AudioEngineDevices, LiveUseReopensInShortBlocksUntilTheNextOpen)
{
    auto logs = std::make_shared<std::vector<std::shared_ptr<test::LateOutput::Log>>>();
    TapRecorder tap;
    AudioEngine engine;
    audio::EngineProbe(engine).setOutputTap(tap.tap());
    audio::EngineProbe(engine).setOutputOpener(test::LateOutput::opener(0ms, logs));
    ASSERT_TRUE(engine.open(-1));
    ASSERT_EQ(logs->back()->blockFrames, kPlayBlockFrames);
    const auto samples = audibleRamp(framesForMs(600));
    engine.tone().run(samples);
    std::this_thread::sleep_for(150ms);

    auto live = engine.beginLiveUse(256);
    ASSERT_EQ(logs->size(), 2u);
    EXPECT_EQ(logs->back()->blockFrames, 256);
    EXPECT_EQ(audio::EngineProbe(engine).outputBlockFrames(), 256);
    ASSERT_TRUE(waitUntil([&] { return !engine.tone().busy() && engine.heardFrame() > engine.timelineEnd(); }));
    const std::size_t heard = tap.soundingFrames().size();
    EXPECT_GE(heard, samples.size()) << "a tone cut by the reopen";
    EXPECT_LE(heard, samples.size() + kPlayBlockFrames);

    auto shorter = engine.beginLiveUse(128);
    EXPECT_EQ(logs->size(), 3u);
    EXPECT_EQ(audio::EngineProbe(engine).outputBlockFrames(), 128);
    auto longer = engine.beginLiveUse(512);
    shorter.reset();
    live.reset();
    longer.reset();
    EXPECT_EQ(logs->size(), 3u) << "reopened when live use ended";
    EXPECT_EQ(audio::EngineProbe(engine).outputBlockFrames(), 128);
    ASSERT_TRUE(engine.open(-1));
    EXPECT_EQ(logs->back()->blockFrames, kPlayBlockFrames);
}

// Destroying the engine while everything runs (a tone, the noise, the wake
// callback, the tap) returns promptly and cleanly.
TEST(AudioEngineDevices, DestructorStopsEverythingThatRuns)
{
    TapRecorder tap;
    test::WakeCounter wakes;
    for (int round = 0; round < 3; ++round) {
        AudioEngine engine;
        audio::EngineProbe(engine).setOutputTap(tap.tap());
        engine.setWakeCallback(wakes.callback());
        ASSERT_TRUE(engine.open(-1));
        engine.noise().setFill([](std::int16_t* b, int) {
            b[0] = 1000;
            return true;
        });
        engine.noise().start();
        engine.tone().run(audibleRamp(framesForMs(1000)));
        std::this_thread::sleep_for(std::chrono::milliseconds(30 * round));
    }
    SUCCEED();
}

}  // namespace
}  // namespace ditmora::audio
