#include "keying/IambicKeyer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace ditmora::keying;

namespace {

constexpr std::int64_t kOrigin = 1000;
constexpr std::int64_t kBlock = 256;

// A paddle change at a time in units after the origin: "d+1.5" closes the dit
// paddle 1.5 units in, "a-3" opens the dah paddle at 3 units.
std::vector<ContactChange> changes(const std::string& script, double unit)
{
    std::vector<ContactChange> out;
    std::istringstream in(script);
    std::string token;
    while (in >> token) {
        ContactChange c;
        c.contact = token[0] == 'd' ? Contact::Dit : Contact::Dah;
        c.closed = token[1] == '+';
        c.frame = kOrigin + std::llround(std::stod(token.substr(2)) * unit);
        out.push_back(c);
    }
    return out;
}

// The key line as "0+ 1- 2+ 5-": edges in units after the origin.
std::string edgeText(const std::vector<KeyEdge>& edges, double unit)
{
    std::string text;
    for (const KeyEdge& e : edges) {
        const double units = static_cast<double>(e.frame - kOrigin) / unit;
        std::ostringstream one;
        one << std::round(units * 100.0) / 100.0 << (e.down ? '+' : '-');
        text += (text.empty() ? "" : " ") + one.str();
    }
    return text;
}

// Drives the keyer as the audio thread does: per block, the changes whose
// frames lie before the block's end, then advance().
std::vector<KeyEdge> run(IambicKeyer& keyer, const std::vector<ContactChange>& script, std::int64_t until)
{
    std::vector<KeyEdge> edges;
    std::size_t next = 0;
    for (std::int64_t to = kBlock; to <= until; to += kBlock) {
        while (next < script.size() && script[next].frame < to)
            keyer.contact(script[next++]);
        keyer.advance(to, edges);
    }
    return edges;
}

struct Case {
    const char* name;
    IambicMode mode;
    bool memory;
    const char* paddles;
    const char* keyed;
};

}  // namespace

// At 20 WPM a unit is 1323 frames exactly, so every edge lands on a whole
// number of units (a weight of 50).
TEST(IambicKeyer, PaddleSequencesKeyTheExpectedElements)
{
    const Case cases[] = {
        {"dit tapped", IambicMode::A, true, "d+0 d-0.5", "0+ 1-"},
        {"dah tapped", IambicMode::B, true, "a+0 a-0.5", "0+ 3-"},
        {"dit held repeats", IambicMode::A, true, "d+0 d-3.5", "0+ 1- 2+ 3-"},
        {"dah held repeats", IambicMode::B, true, "a+0 a-4.5", "0+ 3- 4+ 7-"},
        // Squeezed: elements alternate while both are held.
        {"squeeze alternates", IambicMode::A, true, "d+0 a+0.5 d-9 a-9", "0+ 1- 2+ 5- 6+ 7- 8+ 11-"},
        // Squeeze released during a dah.
        {"A: release after a dah", IambicMode::A, true, "d+0 a+0.5 d-3 a-3", "0+ 1- 2+ 5-"},
        {"B: release after a dah", IambicMode::B, true, "d+0 a+0.5 d-3 a-3", "0+ 1- 2+ 5- 6+ 7-"},
        // Squeeze released during a dit.
        {"A: release after a dit", IambicMode::A, true, "a+0 d+1 a-4.5 d-4.5", "0+ 3- 4+ 5-"},
        {"B: release after a dit", IambicMode::B, true, "a+0 d+1 a-4.5 d-4.5", "0+ 3- 4+ 5- 6+ 9-"},
        {"B without memory: squeeze still owes", IambicMode::B, false, "a+0 d+1 a-4.5 d-4.5",
         "0+ 3- 4+ 5- 6+ 9-"},
        // A dit tapped and let go during a dah (never both held).
        {"A: memory keeps a tap", IambicMode::A, true, "a+0 a-0.5 d+1 d-1.5", "0+ 3- 4+ 5-"},
        {"A: no memory loses it", IambicMode::A, false, "a+0 a-0.5 d+1 d-1.5", "0+ 3-"},
        {"B: memory keeps a tap", IambicMode::B, true, "a+0 a-0.5 d+1 d-1.5", "0+ 3- 4+ 5-"},
        {"B: no memory loses it", IambicMode::B, false, "a+0 a-0.5 d+1 d-1.5", "0+ 3-"},
        // The same paddle pressed again in the space after its own element.
        {"dit again in its space", IambicMode::A, true, "d+0 d-0.5 d+1.2 d-1.6", "0+ 1- 2+ 3-"},
        {"dit again, no memory", IambicMode::A, false, "d+0 d-0.5 d+1.2 d-1.6", "0+ 1-"},
        // Pressed after the run ended: a new run starts at the press itself.
        {"new run at the press", IambicMode::B, true, "d+0 d-0.5 d+5.3 d-5.6", "0+ 1- 5.3+ 6.3-"},
        // Held still at the decision: the other paddle wins over memory of the same.
        {"opposite first", IambicMode::A, true, "d+0 d-0.2 d+0.4 a+0.6 a-2.5 d-2.5", "0+ 1- 2+ 5- 6+ 7-"},
    };
    for (const Case& c : cases) {
        KeyerConfig config;
        config.mode = c.mode;
        config.ditMemory = config.dahMemory = c.memory;
        IambicKeyer keyer(config);
        const double unit = keyer.unitFrames();
        ASSERT_EQ(unit, 1323.0);
        const auto edges = run(keyer, changes(c.paddles, unit), kOrigin + 40 * 1323);
        EXPECT_EQ(edgeText(edges, unit), c.keyed) << c.name;
    }
}

// A heavier weight lengthens each mark and shortens the space after it by the
// same, so the elements still start every 2 (dit) or 4 (dah) units.
TEST(IambicKeyer, WeightMovesOnlyTheFallingEdges)
{
    KeyerConfig config;
    config.weight = 75.0;
    IambicKeyer heavy(config);
    const double unit = heavy.unitFrames();
    EXPECT_EQ(edgeText(run(heavy, changes("d+0 a+0.5 d-3 a-3", unit), kOrigin + 20 * 1323), unit),
              "0+ 1.5- 2+ 5.5- 6+ 7.5-");
    config.weight = 25.0;
    IambicKeyer light(config);
    EXPECT_EQ(edgeText(run(light, changes("d+0 d-3.5", unit), kOrigin + 20 * 1323), unit), "0+ 0.5- 2+ 2.5-");
}

// At speeds whose unit is not a whole number of frames every edge is still the
// exact position rounded once: lengths never drift, each within a frame.
TEST(IambicKeyer, EdgesStayOnTheExactFractionalPositions)
{
    for (double wpm : {5.0, 13.0, 27.0, 40.0, 47.0, 60.0}) {
        KeyerConfig config;
        config.wpm = wpm;
        IambicKeyer keyer(config);
        const double unit = keyer.unitFrames();
        EXPECT_DOUBLE_EQ(unit, 26460.0 / wpm);
        const auto edges = run(keyer, changes("d+0 a+0 d-200 a-200", unit), kOrigin + std::llround(210 * unit));
        ASSERT_GT(edges.size(), 50u) << wpm;
        // d a d a ...: starts every 6 units, the dah 2 units after the dit.
        for (std::size_t i = 0; i + 1 < edges.size(); i += 2) {
            const std::size_t element = i / 2;
            const double start = static_cast<double>(element / 2) * 6.0 + (element % 2 ? 2.0 : 0.0);
            const double length = element % 2 ? 3.0 : 1.0;
            EXPECT_EQ(edges[i].frame, kOrigin + std::llround(start * unit)) << wpm << " element " << element;
            EXPECT_EQ(edges[i + 1].frame, kOrigin + std::llround((start + length) * unit)) << wpm;
        }
    }
}

// The engine has already played past a change's frame when it arrives: the
// element starts at once, never in the past, and a change that arrives inside
// the block being advanced is placed at its own frame.
TEST(IambicKeyer, ChangesAreDecidedByTheirFrames)
{
    IambicKeyer keyer;
    std::vector<KeyEdge> edges;
    keyer.advance(2048, edges);
    keyer.contact({Contact::Dit, true, 2000});  // late by 48 frames
    keyer.contact({Contact::Dit, false, 2100});
    keyer.advance(2304, edges);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].frame, 2048);
    keyer.advance(8000, edges);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[1].frame, 2048 + 1323);

    keyer.contact({Contact::Dah, true, 9000});
    keyer.contact({Contact::Dah, false, 9100});
    keyer.advance(9216, edges);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[2].frame, 9000);
}

TEST(IambicKeyer, ResetLiftsTheKeyAndForgetsTheSqueeze)
{
    IambicKeyer keyer;
    std::vector<KeyEdge> edges;
    keyer.contact({Contact::Dit, true, 100});
    keyer.contact({Contact::Dah, true, 100});
    keyer.advance(512, edges);
    ASSERT_EQ(edges.size(), 1u);
    keyer.reset(600);
    keyer.advance(100000, edges);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_FALSE(edges[1].down);
    EXPECT_EQ(edges[1].frame, 600);
    // A new closure after the reset keys again.
    keyer.contact({Contact::Dah, true, 100100});
    keyer.contact({Contact::Dah, false, 100200});
    keyer.advance(110000, edges);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[3].frame - edges[2].frame, 3 * 1323);
}

// Speed and mode set in the middle of a run take effect from the next run, so
// no element is cut short.
TEST(IambicKeyer, NewSpeedWaitsForTheRunToEnd)
{
    IambicKeyer keyer;
    std::vector<KeyEdge> edges;
    keyer.contact({Contact::Dah, true, 0});
    keyer.advance(1000, edges);
    keyer.setConfig({IambicMode::B, 40.0, 50.0, true, true});
    keyer.contact({Contact::Dah, false, 1000});
    keyer.advance(20000, edges);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[1].frame, 3 * 1323);
    keyer.contact({Contact::Dit, true, 20000});
    keyer.contact({Contact::Dit, false, 20100});
    keyer.advance(30000, edges);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[3].frame - edges[2].frame, std::llround(26460.0 / 40.0));
}
