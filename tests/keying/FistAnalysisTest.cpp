#include "keying/FistAnalysis.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ditmora::keying;

namespace {

// At 26.46 WPM a unit is 1000 frames.
constexpr double kWpm = 26.46;
constexpr double kUnit = 1000.0;

// Marks and gaps in units, alternating, starting with a mark.
std::vector<KeyEdge> keyed(std::initializer_list<double> units)
{
    std::vector<KeyEdge> edges;
    double t = 0.0;
    bool down = true;
    for (double u : units) {
        edges.push_back({static_cast<std::int64_t>(t * kUnit + 0.5), down});
        t += u;
        down = !down;
    }
    edges.push_back({static_cast<std::int64_t>(t * kUnit + 0.5), false});
    return edges;
}

}  // namespace

// "AN N": the A with a long dit and a short gap, a long character gap and a
// long word gap; the two Ns as they should be.
TEST(FistAnalysis, MeasuresAKnownSequence)
{
    const auto edges = keyed({1.2, 0.8, 3,  // A
                              4,            // character gap
                              3, 1, 1,      // N
                              8,            // word gap
                              3, 1, 1});    // N
    KeyedDecoder decoder({kUnit, false});
    std::vector<Decoded> decoded;
    for (const KeyEdge& e : edges)
        decoder.edge(e, decoded);
    decoder.flush(edges.back().frame + 100000, decoded);
    ASSERT_EQ(decoded.size(), 4u);
    EXPECT_EQ(decoded[0].character, U'A');
    EXPECT_EQ(decoded[2].kind, Decoded::Kind::WordBreak);

    const FistReport r = analyseFist(edges, decoded, kWpm);
    EXPECT_EQ(r.dit.count, 3);
    EXPECT_NEAR(r.dit.mean, 3.2 / 3, 1e-3);
    EXPECT_NEAR(r.dit.spread, 0.0943, 1e-3);
    EXPECT_EQ(r.dah.count, 3);
    EXPECT_NEAR(r.dah.mean, 3.0, 1e-3);
    EXPECT_NEAR(r.dah.spread, 0.0, 1e-3);
    EXPECT_NEAR(r.dahDitRatio, 3.0 / (3.2 / 3), 1e-3);
    EXPECT_EQ(r.elementGap.count, 3);
    EXPECT_NEAR(r.elementGap.mean, 2.8 / 3, 1e-3);
    EXPECT_EQ(r.characterGap.count, 1);
    EXPECT_NEAR(r.characterGap.mean, 4.0, 1e-3);
    EXPECT_EQ(r.wordGap.count, 1);
    EXPECT_NEAR(r.wordGap.mean, 8.0, 1e-3);
    // 25 units of standard keying took 27 units of time.
    EXPECT_NEAR(r.wpm, kWpm * 25.0 / 27.0, 1e-3);
    // The marks and inner gaps fit a unit of exactly 1000 frames.
    EXPECT_NEAR(r.elementWpm, kWpm, 1e-3);

    ASSERT_EQ(r.characters.size(), 3u);
    EXPECT_NEAR(r.characters[0].offPercent, 40.0 / 3, 1e-2);
    EXPECT_NEAR(r.characters[1].offPercent, 0.0, 1e-2);
    const auto worst = worstCharacters(r, 5);
    ASSERT_EQ(worst.size(), 2u);
    EXPECT_EQ(worst[0].character, U'A');
    EXPECT_EQ(worst[1].character, U'N');
    EXPECT_EQ(worstCharacters(r, 1).size(), 1u);
}

TEST(FistAnalysis, NothingKeyedGivesAnEmptyReport)
{
    const FistReport r = analyseFist({}, {}, 20.0);
    EXPECT_EQ(r.dit.count, 0);
    EXPECT_EQ(r.wpm, 0.0);
    EXPECT_EQ(r.elementWpm, 0.0);
    EXPECT_TRUE(r.characters.empty());
    // Decoded events that do not belong to the edges are skipped, not read past.
    Decoded stray;
    stray.pattern = "..";
    stray.firstMark = 5;
    stray.markCount = 2;
    EXPECT_TRUE(analyseFist(keyed({1}), {stray}, 20.0).characters.empty());
}
