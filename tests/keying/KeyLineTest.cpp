#include "keying/Debounce.h"
#include "keying/IambicKeyer.h"
#include "keying/StraightKey.h"
#include "keying/StuckKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ditmora::keying;

namespace {

// 3 ms at 22050 Hz.
constexpr std::int64_t k3ms = 66;

// A contact that bounces for 3 ms on closing and on opening: the change, then
// open/closed flickers every 11 frames until it rests.
std::vector<ContactChange> bouncy(Contact contact, std::int64_t close, std::int64_t open)
{
    std::vector<ContactChange> out;
    for (std::int64_t edge : {close, open}) {
        const bool closing = edge == close;
        bool state = closing;
        for (std::int64_t t = 0; t < k3ms; t += 11) {
            out.push_back({contact, state, edge + t});
            state = !state;
        }
        out.push_back({contact, closing, edge + k3ms});
    }
    return out;
}

std::vector<KeyEdge> run(std::unique_ptr<KeySource> key, const std::vector<ContactChange>& changes, int debounceMs,
                         std::int64_t until)
{
    DebouncedSource source(std::move(key), debounceFrames(debounceMs));
    std::vector<KeyEdge> edges;
    std::size_t next = 0;
    for (std::int64_t to = 256; to <= until; to += 256) {
        while (next < changes.size() && changes[next].frame < to)
            source.contact(changes[next++]);
        source.advance(to, edges);
    }
    return edges;
}

}  // namespace

// A closure with 3 ms of bounce at both ends is one element, starting at the
// first touch: the debounce adds no delay.
TEST(Debounce, BounceMakesOneElement)
{
    const auto edges = run(std::make_unique<StraightKey>(), bouncy(Contact::Straight, 1000, 5000), 5, 20000);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_TRUE(edges[0].down);
    EXPECT_EQ(edges[0].frame, 1000);
    EXPECT_FALSE(edges[1].down);
    EXPECT_EQ(edges[1].frame, 5000);
    // Without a debounce the same contact makes a burst of marks.
    EXPECT_GT(run(std::make_unique<StraightKey>(), bouncy(Contact::Straight, 1000, 5000), 0, 20000).size(), 6u);
}

// On a paddle, bounce when it is let go would read as a new closure in the
// dit's own space, and dit memory would send a second dit.
TEST(Debounce, BouncingPaddleSendsOneDit)
{
    const auto changes = bouncy(Contact::Dit, 1000, 1500);
    EXPECT_EQ(run(std::make_unique<IambicKeyer>(), changes, 5, 20000).size(), 2u);
    EXPECT_EQ(run(std::make_unique<IambicKeyer>(), changes, 0, 20000).size(), 4u);
}

// A tap shorter than the debounce time still ends: the contact settles to open
// once the quiet time is over.
TEST(Debounce, ShortTapSettlesOpen)
{
    Debounce debounce(110);
    std::vector<ContactChange> out;
    debounce.filter({Contact::Dit, true, 1000}, out);
    debounce.filter({Contact::Dit, false, 1040}, out);
    debounce.filter({Contact::Dah, true, 1050}, out);  // another contact is not held back
    ASSERT_EQ(out.size(), 2u);
    debounce.settle(1110, out);
    EXPECT_EQ(out.size(), 2u);
    debounce.settle(1111, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].contact, Contact::Dit);
    EXPECT_FALSE(out[2].closed);
    EXPECT_EQ(out[2].frame, 1110);
}

TEST(StraightKey, EitherContactKeysTheLine)
{
    StraightKey key;
    std::vector<KeyEdge> edges;
    key.contact({Contact::Dit, true, 100});
    key.contact({Contact::Dah, true, 200});   // already down
    key.contact({Contact::Dit, false, 300});  // the other still closed
    key.contact({Contact::Dah, false, 400});
    key.advance(350, edges);
    ASSERT_EQ(edges.size(), 1u);
    key.advance(1000, edges);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[1].frame, 400);
    // A change stamped before the engine's last block end lands at that end.
    key.contact({Contact::Straight, true, 900});
    key.advance(1200, edges);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[2].frame, 1000);
    key.reset(1300);
    key.advance(2000, edges);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_FALSE(edges[3].down);
}

TEST(StuckKey, HeldPastTheLimitIsStuckUntilReleased)
{
    const std::int64_t limit = 10 * 22050;
    StuckKey stuck(limit);
    stuck.observe(KeyEdge{1000, true});
    EXPECT_FALSE(stuck.stuck(1000 + limit));
    EXPECT_TRUE(stuck.stuck(1001 + limit));
    EXPECT_EQ(stuck.stuckFrom(), 1001 + limit);
    stuck.observe(KeyEdge{500000, false});
    EXPECT_FALSE(stuck.stuck(900000));
    stuck.observe(std::vector<KeyEdge>{{600000, true}, {600100, false}, {600200, true}});
    EXPECT_FALSE(stuck.stuck(600200 + limit));
    EXPECT_TRUE(stuck.stuck(600201 + limit));
}
