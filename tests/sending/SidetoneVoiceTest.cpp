#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <thread>
#include <vector>

#include "ManualAudio.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "audio/SidetoneVoice.h"
#include "keying/LiveKey.h"
#include "keying/StraightKey.h"
#include "support/LateOutput.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"

namespace ditmora::audio {
namespace {

using keying::Contact;
using namespace std::chrono;

constexpr std::int64_t kRise = 110;  // 5 ms

struct Keying {
    AudioEngine& engine;
    keying::StraightKey line;
    keying::LiveKey live;
    std::vector<keying::KeyEdge> edges;
    bool stuck = false;

    Keying(AudioEngine& e, double stuckSeconds = 10.0) : engine(e), live(e.sidetone())
    {
        live.start(&line, {{600, 5.0}, stuckSeconds});
    }
    ~Keying() { live.stop(); }
    std::int64_t key(bool down) { return live.contact(Contact::Straight, down); }
    void takeUntil(std::size_t count)
    {
        ASSERT_TRUE(test::waitUntil([&] {
            live.take(edges, &stuck);
            return edges.size() >= count;
        }, 5000));
    }
};

// On the mixer, its frames played by the test: the tone starts with the block
// the mixer takes after the key-down (the mixer runs a block ahead of the clock,
// so within two blocks of it), lasts exactly as long as the key was held, and
// the keyed edges come back on the frames they were stamped with.
TEST(SidetoneVoice, KeyDownSoundsInTheNextBlock)
{
    AudioEngine engine;
    test::ManualAudio audio(engine);
    test::ToneRecorder recorder(engine);
    Keying s(engine);
    // Key-downs at several points of the output's block.
    for (const double ms : {60.0, 3.0, 7.0}) {
        audio.playMs(ms);
        const std::int64_t down = s.key(true);
        audio.playMs(120);
        const std::int64_t up = s.key(false);
        audio.play(4096);
        s.edges.clear();
        s.takeUntil(2);
        const auto all = recorder.bursts();
        ASSERT_FALSE(all.empty());
        const auto burst = all.back();
        ASSERT_GE(burst.start, down);
        EXPECT_LE(burst.start - down, 2 * audio.blockFrames()) << ms;
        // The length: as keyed, plus the falling edge.
        EXPECT_NEAR(burst.end - burst.start, up - down + kRise, 6) << ms;
        ASSERT_EQ(s.edges.size(), 2u);
        EXPECT_EQ(s.edges[0].frame, down);
        EXPECT_TRUE(s.edges[0].down);
        EXPECT_EQ(s.edges[1].frame, up);
        EXPECT_FALSE(s.edges[1].down);
        audio.playMs(300);  // the next press starts a new run
    }
    EXPECT_EQ(recorder.bursts().size(), 3u);
}

// The key decides its line outside the engine's lock: a driver may ask the
// engine anything while it drives, and the edges it queues sound as keyed.
TEST(SidetoneVoice, DriverRunsOutsideTheEnginesLock)
{
    struct Driver final : SidetoneDriver {
        AudioEngine& engine;
        SidetoneVoice& voice;
        std::int64_t downAt = -1;
        int calls = 0;
        Driver(AudioEngine& e) : engine(e), voice(e.sidetone()) {}
        bool drive(std::int64_t horizon) override
        {
            ++calls;
            EXPECT_LE(engine.now(), horizon + 1);  // takes the engine's lock
            if (downAt >= 0 && horizon > downAt + 2205) {
                voice.key({downAt, true});
                voice.key({downAt + 2205, false});
                downAt = -1;
                return true;
            }
            return false;
        }
    };
    AudioEngine engine;
    test::ManualAudio audio(engine);
    test::ToneRecorder recorder(engine);
    Driver driver(engine);
    const std::int64_t start = engine.sidetone().start({600, 5.0});
    engine.sidetone().setDriver(&driver);
    audio.playMs(20);
    driver.downAt = start + 1000;
    audio.playMs(400);
    engine.sidetone().stop();
    EXPECT_GT(driver.calls, 10);
    const auto bursts = recorder.bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].end - bursts[0].start, 2205 + kRise, 6);
}

// A key held past the limit goes silent and the window is told; released and
// keyed again, the tone is back.
TEST(SidetoneVoice, StuckKeySilencesAndReleaseResumes)
{
    AudioEngine engine;
    test::ManualAudio audio(engine);
    test::ToneRecorder recorder(engine);
    Keying s(engine, 0.3);
    audio.playMs(20);
    const std::int64_t down = s.key(true);
    audio.playMs(400);
    s.takeUntil(2);
    EXPECT_TRUE(s.stuck);
    const std::int64_t silencedAt = s.edges[1].frame;
    EXPECT_EQ(silencedAt - down, 3 * kSampleRate / 10);
    audio.playMs(200);
    ASSERT_EQ(recorder.bursts().size(), 1u);
    EXPECT_LE(recorder.bursts()[0].end, silencedAt + 2 * kBlockFrames + kRise);
    s.key(false);
    audio.playMs(20);
    s.live.take(s.edges, &s.stuck);
    EXPECT_FALSE(s.stuck);
    s.key(true);
    audio.playMs(60);
    s.key(false);
    audio.playMs(200);
    s.takeUntil(4);
    EXPECT_EQ(recorder.bursts().size(), 2u);
}

// An output that takes its time to start (a sound server waking its sink) holds
// the clock; a mark keyed meanwhile is not lost and keeps its length.
TEST(SidetoneVoice, MarkKeyedWhileOutputStartsIsHeardWhole)
{
    AudioEngine engine;
    auto logs = std::make_shared<std::vector<std::shared_ptr<test::LateOutput::Log>>>();
    audio::EngineProbe(engine).setOutputOpener(test::LateOutput::opener(milliseconds(400), logs));
    engine.open();
    test::ToneRecorder recorder(engine);
    Keying s(engine);
    const std::int64_t down = s.key(true);
    std::this_thread::sleep_for(milliseconds(100));
    const std::int64_t up = s.key(false);
    EXPECT_GE(up - down, 100 * kSampleRate / 1000 - 1);
    s.takeUntil(2);
    ASSERT_TRUE(test::waitUntil([&] { return !recorder.bursts().empty() && engine.now() > recorder.lastSoundFrame() + 2048; }));
    const auto bursts = recorder.bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].end - bursts[0].start, up - down + kRise, kBlockFrames);
}

// Stopped at once after the key is let go, or with it still held: the contacts
// still queued are judged as the key stops, so the last mark ends at the frame
// it was let go (or where the key was last decided), and the tone falls silent.
TEST(SidetoneVoice, StoppingKeepsTheLastKeyUp)
{
    for (const bool letGo : {true, false}) {
        AudioEngine engine;
        test::ManualAudio audio(engine);
        test::ToneRecorder recorder(engine);
        Keying s(engine);
        audio.playMs(20);
        const std::int64_t down = s.key(true);
        audio.playMs(100);
        const std::int64_t up = letGo ? s.key(false) : -1;
        s.live.stop();
        s.live.take(s.edges, nullptr);
        ASSERT_EQ(s.edges.size(), 2u) << letGo;
        EXPECT_EQ(s.edges[0].frame, down);
        EXPECT_FALSE(s.edges[1].down);
        if (letGo) {
            EXPECT_EQ(s.edges[1].frame, up);
        } else {
            // Where the key was last decided: within the block before the stop.
            EXPECT_GT(s.edges[1].frame, down);
            EXPECT_GE(s.edges[1].frame, engine.now() - audio.blockFrames());
            EXPECT_LE(s.edges[1].frame, engine.now() + 1);
        }
        audio.playMs(100);
        EXPECT_EQ(recorder.bursts().size(), 1u) << letGo;
        EXPECT_FALSE(engine.sidetone().running());
    }
}

// Before start() the key is not listened to.
TEST(SidetoneVoice, ContactsBeforeStartAreIgnored)
{
    AudioEngine engine;
    engine.open();
    test::ToneRecorder recorder(engine);
    keying::LiveKey live(engine.sidetone());
    live.contact(Contact::Straight, true);
    QTest::qWait(100);
    live.contact(Contact::Straight, false);
    QTest::qWait(100);
    std::vector<keying::KeyEdge> edges;
    live.take(edges, nullptr);
    EXPECT_TRUE(edges.empty());
    EXPECT_TRUE(recorder.bursts().empty());
    EXPECT_FALSE(engine.sidetone().running());
    EXPECT_FALSE(live.running());
}

}  // namespace
}  // namespace ditmora::audio
