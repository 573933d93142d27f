#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "audio/SpeechTrack.h"

namespace ditmora::audio {
namespace {

// Mixes [first, first + frames) and returns the left channel.
std::vector<std::int32_t> mixLeft(SpeechTrack& t, std::int64_t first, int frames)
{
    std::vector<std::int32_t> acc(static_cast<std::size_t>(2 * frames), 0);
    t.mixInto(acc.data(), first, frames);
    std::vector<std::int32_t> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(acc[2 * i], acc[2 * i + 1]) << "speech is mono: both channels alike";
        left.push_back(acc[2 * i]);
    }
    return left;
}

std::vector<std::int16_t> counting(int n, std::int16_t from = 1)
{
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
}

void append(SpeechTrack& t, const std::vector<std::int16_t>& s, std::int64_t at)
{
    t.append(s.data(), int(s.size()), at);
}

TEST(SpeechTrack, PiecesFollowOnWithoutAGapFromWhereTheFirstWasPlaced)
{
    SpeechTrack t;
    t.begin(0);
    append(t, counting(5, 1), 100);
    append(t, counting(5, 6), 999);  // later pieces ignore the placement asked
    t.finish();
    EXPECT_EQ(t.start(), 100);
    EXPECT_EQ(t.end(), 110);
    const auto heard = mixLeft(t, 98, 14);
    const std::vector<std::int32_t> want = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0};
    EXPECT_EQ(heard, want);
}

TEST(SpeechTrack, SoundingWhileSynthesisingAndUntilTheEndIsDue)
{
    struct Case {
        const char* name;
        bool appended;
        bool finished;
        std::int64_t due;
        bool sounding;
    };
    const Case cases[] = {
        {"begun, nothing yet", false, false, 0, true},
        {"pieces arriving", true, false, 10000, true},
        {"empty text finished", false, true, 0, false},
        {"end not yet due", true, true, 109, true},
        {"end due", true, true, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpeechTrack t;
        EXPECT_FALSE(t.sounding(0)) << "a fresh track is quiet";
        t.begin(0);
        if (c.appended)
            append(t, counting(10), 100);
        if (c.finished)
            t.finish();
        EXPECT_EQ(t.sounding(c.due), c.sounding);
    }
}

TEST(SpeechTrack, ANewSentenceCutsTheOldOneButKeepsWhatWasMixedOrLiesBeforeTheCut)
{
    SpeechTrack t;
    t.begin(0);
    append(t, counting(100), 0);  // frames 0..99
    mixLeft(t, 0, 40);             // 0..39 already mixed
    t.begin(60);                   // the old one may sound up to frame 60
    append(t, std::vector<std::int16_t>(10, 1000), 60);
    t.finish();
    const auto heard = mixLeft(t, 40, 40);
    for (int i = 0; i < 40; ++i) {
        const std::int64_t frame = 40 + i;
        const std::int32_t want = frame < 60 ? std::int32_t(frame + 1) : frame < 70 ? 1000 : 0;
        EXPECT_EQ(heard[size_t(i)], want) << "frame " << frame;
    }
    // A cut before what was mixed keeps the mixed part (it is not mixed again).
    t.begin(0);
    EXPECT_EQ(mixLeft(t, 80, 10), std::vector<std::int32_t>(10, 0));
}

TEST(SpeechTrack, ASentenceThatRunsDryContinuesWithTheNextBlockInsteadOfSkipping)
{
    SpeechTrack t;
    t.begin(0);
    append(t, counting(4), 10);           // frames 10..13
    const auto first = mixLeft(t, 8, 8);  // mixes 8..15: the synthesis is behind
    EXPECT_EQ(first, (std::vector<std::int32_t>{0, 0, 1, 2, 3, 4, 0, 0}));
    append(t, counting(3, 5), 0);
    t.finish();
    EXPECT_EQ(t.end(), 19);
    EXPECT_EQ(mixLeft(t, 16, 4), (std::vector<std::int32_t>{5, 6, 7, 0}));
}

TEST(SpeechTrack, StopSilencesEverythingAndMixedSamplesAreReleased)
{
    SpeechTrack t;
    t.begin(0);
    append(t, std::vector<std::int16_t>(50000, 7), 0);
    for (std::int64_t f = 0; f < 40000; f += 512)
        mixLeft(t, f, 512);
    EXPECT_LT(t.heldSamples(), 20000u) << "a long sentence keeps what it already played";
    EXPECT_EQ(t.start(), 0) << "the sentence still begins where it was placed";
    EXPECT_EQ(t.end(), 50000);
    EXPECT_EQ(mixLeft(t, 45000, 2), (std::vector<std::int32_t>{7, 7}));
    t.stop();
    EXPECT_EQ(mixLeft(t, 45002, 10), std::vector<std::int32_t>(10, 0));
    EXPECT_FALSE(t.sounding(0));
}

}  // namespace
}  // namespace ditmora::audio
