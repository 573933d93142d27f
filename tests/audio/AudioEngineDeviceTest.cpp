#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audio/AudioEngine.h"
#include "audio/EngineTestSupport.h"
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

TEST(AudioEngineDevices, DummyDriverOffersOneDeviceAndOpensIt)
{
    AudioEngine engine;
    EXPECT_EQ(engine.deviceCount(), 1);
    EXPECT_FALSE(engine.deviceName(0).empty());
    EXPECT_EQ(engine.deviceName(5), "");
    EXPECT_TRUE(engine.open(-1)) << engine.lastError();
    EXPECT_TRUE(engine.isSilentClock()) << "the dummy driver is silent";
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
    engine.setOutputTap(tap.tap());
    EXPECT_TRUE(engine.isSilentClock());
    expectRealTimePlayback(engine, tap);
}

TEST(AudioEngineDevices, ADeviceIndexThatDoesNotExistFallsBackToTheSilentClock)
{
    TapRecorder tap;
    AudioEngine engine;
    engine.setOutputTap(tap.tap());
    EXPECT_FALSE(engine.open(7));
    EXPECT_NE(engine.lastError(), "");
    EXPECT_TRUE(engine.isSilentClock());
    EXPECT_EQ(engine.selectedDevice(), 7);
    expectRealTimePlayback(engine, tap);
}

TEST(AudioEngineDevices, WithoutAnyAudioDriverPlaybackKeepsRealTime)
{
    ScopedEnv env("SDL_AUDIODRIVER", "no-such-driver");
    TapRecorder tap;
    AudioEngine engine;
    engine.setOutputTap(tap.tap());
    EXPECT_EQ(engine.deviceCount(), 0);
    EXPECT_FALSE(engine.open(-1));
    EXPECT_NE(engine.lastError(), "");
    EXPECT_TRUE(engine.isSilentClock());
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
    engine.setOutputTap(tap.tap());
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

// Destroying the engine while everything runs (a tone, the noise, the wake
// callback, the tap) returns promptly and cleanly.
TEST(AudioEngineDevices, DestructorStopsEverythingThatRuns)
{
    TapRecorder tap;
    test::WakeCounter wakes;
    for (int round = 0; round < 3; ++round) {
        AudioEngine engine;
        engine.setOutputTap(tap.tap());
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
