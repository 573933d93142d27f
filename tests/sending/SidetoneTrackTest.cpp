#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "PassKey.h"
#include "audio/SidetoneTrack.h"
#include "keying/KeyLine.h"
#include "support/ToneRecorder.h"

namespace ditmora::audio {
namespace {

using keying::Contact;
using keying::ContactChange;

constexpr int kBlock = 512;

// Drives the key line and the track block by block from frame 0, the way the
// live key and the mixer do: each block is mixed when the clock stands `lead`
// frames before its start, the key line is decided up to that point just
// before, and a contact seen at clock frame f reaches the first block mixed
// after f.
struct TrackRun {
    SidetoneTrack track;
    keying::KeyLine line;
    test::PassKey key;
    std::vector<keying::KeyEdge> fresh;
    std::vector<std::int16_t> mono;
    std::int64_t frontier = 0;
    std::int64_t lead = 0;

    explicit TrackRun(std::int64_t stuckLimit = 0, std::int64_t mixerLead = 0) : lead(mixerLead)
    {
        line.setStuckLimit(stuckLimit);
        line.attach(&key, 0);
        track.setLive(true, 0);
    }
    void mixBlock()
    {
        fresh.clear();
        line.advance(frontier - lead, fresh);
        for (const keying::KeyEdge& edge : fresh)
            EXPECT_TRUE(track.key({edge.frame, edge.down}));
        std::vector<std::int32_t> stereo(2 * kBlock, 0);
        track.mixInto(stereo.data(), frontier, kBlock);
        for (int i = 0; i < kBlock; ++i) {
            EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]);
            mono.push_back(static_cast<std::int16_t>(stereo[2 * i]));
        }
        frontier += kBlock;
    }
    void mixUntil(std::int64_t end)
    {
        while (frontier < end)
            mixBlock();
    }
    // The first block a contact seen at `frame` reaches.
    std::int64_t blockFor(std::int64_t frame) const
    {
        std::int64_t b = frontier;
        while (b - lead <= frame)
            b += kBlock;
        return b;
    }
    void change(bool closed, std::int64_t frame)
    {
        while (frontier - lead <= frame)
            mixBlock();
        line.contact({Contact::Straight, closed, frame});
    }
    // Keying stops at `frame`: the key settles and lets go, the tone ends.
    void detach(std::int64_t frame)
    {
        line.settle();
        line.attach(nullptr, frame);
        track.setLive(false, frame);
    }
    std::vector<test::ToneRecorder::Burst> bursts() const { return test::ToneRecorder::burstsIn(mono); }
};

// Each edge is heard as late as the latest edge of its run so far needed (never
// earlier than the mixer allows): the first key-down of a run within a block of
// being keyed, and marks and gaps at their keyed lengths once the run's delay
// has settled. Mixer leads and edge patterns as they fall on a real mixer.
TEST(SidetoneTrack, RunIsHeardWithItsLargestDelay)
{
    struct Case {
        std::int64_t lead;
        std::vector<std::int64_t> edges;  // down, up, down, up...
    };
    const std::vector<Case> cases = {
        {0, {1000, 2323, 3646, 7615}},
        {0, {1020, 1461, 1902, 3225, 4548, 4989}},
        {128, {1000, 2323, 3646, 7615}},
        {100, {5000, 6323, 7646, 8969, 10292, 14261, 15584, 16907}},
    };
    constexpr double kRise = 110.25;  // 5 ms
    for (const Case& c : cases) {
        TrackRun run(0, c.lead);
        std::vector<std::int64_t> heardAt;
        std::int64_t delay = 0;
        for (std::size_t i = 0; i < c.edges.size(); ++i) {
            delay = std::max(delay, run.blockFor(c.edges[i]) - c.edges[i]);
            heardAt.push_back(c.edges[i] + delay);
            run.change(i % 2 == 0, c.edges[i]);
        }
        run.mixUntil(c.edges.back() + 4 * kBlock);
        const auto bursts = run.bursts();
        ASSERT_EQ(bursts.size(), c.edges.size() / 2) << "lead " << c.lead;
        EXPECT_LE(bursts[0].start - c.edges[0], c.lead + kBlock + 4);
        for (std::size_t k = 0; k < bursts.size(); ++k) {
            EXPECT_NEAR(bursts[k].start, heardAt[2 * k], 4) << "lead " << c.lead << " mark " << k;
            EXPECT_NEAR(bursts[k].end, heardAt[2 * k + 1] + kRise, 4) << "lead " << c.lead << " mark " << k;
        }
        // The keyed edges go back unchanged.
        std::vector<keying::KeyEdge> edges;
        run.line.take(edges, nullptr);
        ASSERT_EQ(edges.size(), c.edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(edges[i].frame, c.edges[i]);
    }
}

// After a pause a new run is heard as soon as the mixer allows, not with the
// old run's delay.
TEST(SidetoneTrack, NewRunAfterPauseStartsInTheNextBlock)
{
    TrackRun run;
    run.change(true, 1030);  // heard from 1536: a delay of 506
    run.change(false, 2000);
    // A second later the key goes down just before a block is mixed.
    run.change(true, 48 * kBlock - 10);
    run.change(false, 51 * kBlock - 100);
    run.mixUntil(60 * kBlock);
    const auto bursts = run.bursts();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_NEAR(bursts[0].start - 1030, 506, 4);
    EXPECT_NEAR(bursts[1].start - (48 * kBlock - 10), 10, 4);
}

// Held past the limit the tone stops and an up edge closes the keyed mark; the
// track says it is stuck until the contact opens, then keys again.
TEST(SidetoneTrack, StuckContactSilencesUntilReleased)
{
    const std::int64_t limit = 8000;
    TrackRun run(limit);
    run.change(true, 1000);
    run.mixUntil(20000);
    std::vector<keying::KeyEdge> edges;
    bool stuck = false;
    run.line.take(edges, &stuck);
    EXPECT_TRUE(stuck);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_TRUE(edges[0].down);
    EXPECT_FALSE(edges[1].down);
    EXPECT_EQ(edges[1].frame, 1000 + limit);
    auto bursts = run.bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_LE(bursts[0].end, 1000 + limit + kBlock + 200);

    run.change(false, 21000);
    run.change(true, 30000);
    run.change(false, 32000);
    run.mixUntil(40000);
    edges.clear();
    run.line.take(edges, &stuck);
    EXPECT_FALSE(stuck);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].frame, 30000);
    EXPECT_EQ(edges[1].frame, 32000);
    bursts = run.bursts();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_GE(bursts[1].start, 30000);
}

// Detached, the line takes no contacts and the track plays nothing.
TEST(SidetoneTrack, DetachedTrackIgnoresContacts)
{
    TrackRun run;
    run.change(true, 500);
    run.mixUntil(2048);
    run.detach(2048);
    run.change(false, 2100);
    run.change(true, 3000);
    run.mixUntil(10000);
    ASSERT_EQ(run.bursts().size(), 1u);
    EXPECT_LE(run.bursts()[0].end, 2048 + 200);
    EXPECT_FALSE(run.track.sounding(run.frontier));
}

// Stopped with the key held: the window lets the key go and detaches it at
// once, before another block is mixed. The key-up still ends the keyed mark,
// at the frame it was let go; a mark the key still keys is closed there too.
TEST(SidetoneTrack, DetachingKeepsTheLastKeyUp)
{
    for (const bool letGo : {true, false}) {
        TrackRun run;
        run.change(true, 1000);
        run.mixUntil(4096);
        if (letGo)
            run.line.contact({Contact::Straight, false, 4300});
        run.detach(4400);
        std::vector<keying::KeyEdge> edges;
        run.line.take(edges, nullptr);
        ASSERT_EQ(edges.size(), 2u) << letGo;
        EXPECT_TRUE(edges[0].down);
        EXPECT_FALSE(edges[1].down);
        if (letGo)
            EXPECT_EQ(edges[1].frame, 4300);
        else
            EXPECT_GE(edges[1].frame, edges[0].frame);
        run.mixUntil(8192);
        EXPECT_FALSE(run.track.sounding(run.frontier));
    }
}

}  // namespace
}  // namespace ditmora::audio
