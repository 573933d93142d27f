// A station's keying: runs of key-down and key-up frames become a tone with
// the standard synthesis's edges, sounding exactly as long as it was keyed.
#include "band/ChainLimits.h"
#include "band/KeyEnvelope.h"
#include "band/KeyQueue.h"
#include "morse/StandardSynth.h"

#include <gtest/gtest.h>

#include <vector>

namespace ditmora::band {
namespace {

std::vector<float> envelopeOf(const std::vector<KeyRun>& runs, int frames, double riseMs, int block)
{
    KeyQueue keys(64);
    for (const KeyRun& r : runs)
        EXPECT_TRUE(keys.push(r));
    KeyEnvelope envelope(keys, riseMs);
    std::vector<float> level(static_cast<std::size_t>(frames));
    for (int at = 0; at < frames; at += block)
        envelope.render(level.data() + at, std::min(block, frames - at));
    return level;
}

// Frames at or above half level.
int halfLevelFrames(const std::vector<float>& level, int from, int to)
{
    int count = 0;
    for (int i = from; i < to; ++i)
        count += level[std::size_t(i)] >= 0.5f ? 1 : 0;
    return count;
}

TEST(BandKeying, EachKeyDownSoundsAsLongAsItWasKeyed)
{
    struct Row {
        double riseMs;
        std::int64_t down;
    };
    // Dits of 45 and 20 WPM and a dash, with the shortest and longest rise.
    const Row rows[] = {{1.0, 588}, {5.0, 588}, {15.0, 588}, {5.0, 1323}, {5.0, 3969}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.riseMs) + " ms, " + std::to_string(r.down));
        for (const int block : {1, 100, 1024}) {
            const std::vector<float> level =
                envelopeOf({{false, 500}, {true, r.down}, {false, 2000}}, 6000, r.riseMs, block);
            EXPECT_NEAR(halfLevelFrames(level, 0, 6000), r.down, 1);
            EXPECT_EQ(level[499], 0.0f);  // silent until the key goes down
            EXPECT_GT(level[500], 0.0f);
            EXPECT_EQ(level[5999], 0.0f);
        }
    }
}

// The rising edge is the standard synthesis's own raised cosine.
TEST(BandKeying, TheEdgeIsTheStandardSynthesisEdge)
{
    const std::vector<float> level = envelopeOf({{true, 2000}}, 2000, 5.0, 64);
    morse::SynthOptions options;
    options.riseMs = 5.0;
    const morse::StandardSynth synth(options);
    const morse::ToneSpan tone{synth.halfRise(), 1e9};
    // Frame i of the rise is the edge k = i + 1 frames in.
    for (int i = 0; i < 120; ++i)
        EXPECT_NEAR(level[std::size_t(i)], synth.envelope(tone, i + 1), 1e-6) << i;
}

TEST(BandKeying, AFullQueueRefusesAndNothingKeyedIsSilence)
{
    KeyQueue keys(2);
    EXPECT_TRUE(keys.push(true, 10));
    EXPECT_TRUE(keys.push(false, 10));
    EXPECT_FALSE(keys.push(true, 10));
    EXPECT_EQ(keys.size(), 2);
    KeyQueue none(4);
    KeyEnvelope envelope(none, 5.0);
    std::vector<float> level(500, 1.0f);
    EXPECT_FALSE(envelope.render(level.data(), 500));
    EXPECT_EQ(level, std::vector<float>(500, 0.0f));
    // Runs of no length are skipped, negative ones too.
    none.push(true, 0);
    none.push(true, -5);
    none.push(true, 100);
    EXPECT_TRUE(envelope.render(level.data(), 100));
}

}  // namespace
}  // namespace ditmora::band
