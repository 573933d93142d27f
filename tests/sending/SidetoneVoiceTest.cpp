#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <thread>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/EngineTiming.h"
#include "audio/SidetoneVoice.h"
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
    std::vector<keying::KeyEdge> edges;
    bool stuck = false;

    Keying(AudioEngine& e, double stuckSeconds = 10.0) : engine(e)
    {
        engine.sidetone().start(&line, {600, 5.0, stuckSeconds});
    }
    ~Keying() { engine.sidetone().stop(); }
    std::int64_t key(bool down) { return engine.sidetone().contact(Contact::Straight, down); }
    void takeUntil(std::size_t count)
    {
        ASSERT_TRUE(test::waitUntil([&] {
            engine.sidetone().take(edges, &stuck);
            return edges.size() >= count;
        }, 5000));
    }
};

// On the real mixer: the tone starts within the mixer's lead of the key-down
// (a block and a quarter at most, more only when the machine holds the audio
// thread up), lasts as long as the key was held, and the keyed edges come back
// on the frames they were stamped with.
TEST(SidetoneVoice, KeyDownSoundsInTheNextBlock)
{
    AudioEngine engine;
    engine.open();
    test::ToneRecorder recorder(engine);
    Keying s(engine);
    QTest::qWait(60);
    const std::int64_t down = s.key(true);
    QTest::qWait(120);
    const std::int64_t up = s.key(false);
    s.takeUntil(2);
    ASSERT_TRUE(test::waitUntil([&] { return recorder.lastSoundFrame() > 0 && engine.now() > recorder.lastSoundFrame() + 2048; }));
    const auto bursts = recorder.bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_GE(bursts[0].start, down);
    EXPECT_LE(bursts[0].start - down, 2 * kBlockFrames) << "loaded machine?";
    // The length: as keyed, plus the falling edge; the delay may grow by up to
    // a block during the mark if the mixer runs late.
    EXPECT_GE(bursts[0].end - bursts[0].start, up - down + kRise - 6);
    EXPECT_LE(bursts[0].end - bursts[0].start, up - down + kRise + kBlockFrames);
    ASSERT_EQ(s.edges.size(), 2u);
    EXPECT_EQ(s.edges[0].frame, down);
    EXPECT_TRUE(s.edges[0].down);
    EXPECT_EQ(s.edges[1].frame, up);
    EXPECT_FALSE(s.edges[1].down);
}

// A key held past the limit goes silent and the window is told; released and
// keyed again, the tone is back.
TEST(SidetoneVoice, StuckKeySilencesAndReleaseResumes)
{
    AudioEngine engine;
    engine.open();
    test::ToneRecorder recorder(engine);
    Keying s(engine, 0.3);
    s.key(true);
    s.takeUntil(2);
    EXPECT_TRUE(s.stuck);
    const std::int64_t silencedAt = s.edges[1].frame;
    QTest::qWait(200);
    ASSERT_EQ(recorder.bursts().size(), 1u);
    EXPECT_LE(recorder.bursts()[0].end, silencedAt + 2 * kBlockFrames + kRise);
    s.key(false);
    ASSERT_TRUE(test::waitUntil([&] {
        engine.sidetone().take(s.edges, &s.stuck);
        return !s.stuck;
    }, 5000));
    s.key(true);
    QTest::qWait(60);
    s.key(false);
    s.takeUntil(4);
    ASSERT_TRUE(test::waitUntil([&] { return recorder.bursts().size() == 2; }, 5000));
}

// An output that takes its time to start (a sound server waking its sink) holds
// the clock; a mark keyed meanwhile is not lost and keeps its length.
TEST(SidetoneVoice, MarkKeyedWhileOutputStartsIsHeardWhole)
{
    AudioEngine engine;
    auto logs = std::make_shared<std::vector<std::shared_ptr<test::LateOutput::Log>>>();
    engine.setOutputOpener(test::LateOutput::opener(milliseconds(400), logs));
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

// Before start() the key is not listened to.
TEST(SidetoneVoice, ContactsBeforeStartAreIgnored)
{
    AudioEngine engine;
    engine.open();
    test::ToneRecorder recorder(engine);
    engine.sidetone().contact(Contact::Straight, true);
    QTest::qWait(100);
    engine.sidetone().contact(Contact::Straight, false);
    QTest::qWait(100);
    std::vector<keying::KeyEdge> edges;
    engine.sidetone().take(edges, nullptr);
    EXPECT_TRUE(edges.empty());
    EXPECT_TRUE(recorder.bursts().empty());
    EXPECT_FALSE(engine.sidetone().running());
}

}  // namespace
}  // namespace ditmora::audio
