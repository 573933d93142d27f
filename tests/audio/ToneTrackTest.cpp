#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "audio/MixBlock.h"
#include "audio/ToneTrack.h"

namespace ditmora::audio {
namespace {

// Mixes [first, first + frames) and returns the left channel.
std::vector<std::int32_t> mixLeft(ToneTrack& t, std::int64_t first, int frames)
{
    std::vector<std::int32_t> acc(static_cast<std::size_t>(2 * frames), 0);
    t.mixInto(acc.data(), first, frames);
    std::vector<std::int32_t> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(acc[2 * i], acc[2 * i + 1]) << "tone is mono: both channels alike";
        left.push_back(acc[2 * i]);
    }
    return left;
}

std::vector<std::uint8_t> counting(int n, std::uint8_t from = 1)
{
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
}

TEST(ToneSample, SilenceIsExactlyZeroAndFullScaleFits)
{
    EXPECT_EQ(toneSampleToPcm(127), 0);
    EXPECT_EQ(toneSampleToPcm(0), -32512);
    EXPECT_EQ(toneSampleToPcm(254), 32512);
    EXPECT_EQ(toneSampleToPcm(128), 256);
}

TEST(ToneTrack, PlacesEverySampleOnItsFrameAcrossBlocks)
{
    ToneTrack t;
    t.place(counting(10), 1000);
    EXPECT_EQ(t.start(), 1000);
    EXPECT_EQ(t.end(), 1010);
    std::vector<std::int32_t> heard;
    for (std::int64_t first = 990; first < 1030; first += 7) {
        auto block = mixLeft(t, first, 7);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    for (int i = 0; i < 42; ++i) {
        const std::int64_t frame = 990 + i;
        const std::int32_t want = (frame >= 1000 && frame < 1010) ? toneSampleToPcm(static_cast<std::uint8_t>(1 + frame - 1000)) : 0;
        EXPECT_EQ(heard[static_cast<std::size_t>(i)], want) << "frame " << frame;
    }
}

TEST(ToneTrack, PendingUntilTheLastSampleIsMixed)
{
    ToneTrack t;
    EXPECT_FALSE(t.pending());
    t.place(counting(100), 500);
    mixLeft(t, 400, 150);
    EXPECT_TRUE(t.pending());
    mixLeft(t, 550, 50);
    EXPECT_FALSE(t.pending());
}

TEST(ToneTrack, StopSilencesAtOnceAndDropsWhatIsQueued)
{
    ToneTrack t;
    t.place(counting(100), 0);
    t.place(counting(100), 100);
    mixLeft(t, 0, 10);
    const auto dropped = t.stop();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].size(), 100u);
    EXPECT_FALSE(t.pending());
    for (auto v : mixLeft(t, 10, 200))
        EXPECT_EQ(v, 0);
}

// The player places the next character while the one before still sounds: both
// are heard whole, each on its own frames, and buffers that are fully mixed are
// handed back at the next placement.
TEST(ToneTrack, ABufferPlacedWhileAnotherPlaysIsQueuedBehindIt)
{
    ToneTrack t;
    t.place(counting(10, 1), 0);
    mixLeft(t, 0, 4);
    EXPECT_TRUE(t.place(counting(5, 100), 10).empty()) << "the first buffer is still playing";
    t.place(counting(5, 200), 15);
    EXPECT_EQ(t.start(), 15);
    const auto block = mixLeft(t, 4, 17);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(block[static_cast<std::size_t>(i)], toneSampleToPcm(static_cast<std::uint8_t>(5 + i))) << i;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(block[static_cast<std::size_t>(6 + i)], toneSampleToPcm(static_cast<std::uint8_t>(100 + i))) << i;
        EXPECT_EQ(block[static_cast<std::size_t>(11 + i)], toneSampleToPcm(static_cast<std::uint8_t>(200 + i))) << i;
    }
    EXPECT_EQ(block[16], 0);
    const auto later = t.place(counting(5, 1), 25);
    EXPECT_EQ(later.size(), 3u) << "fully mixed buffers are handed back";
}

// Pause halts after what was already mixed; resume continues with the very next
// sample at the resume position, and nothing is lost or repeated.
TEST(ToneTrack, PauseAndResumeKeepTheRemainingSamples)
{
    ToneTrack t;
    t.place(counting(30), 100);
    auto first = mixLeft(t, 100, 12);
    t.pause(112);
    EXPECT_TRUE(t.pending());
    for (auto v : mixLeft(t, 112, 50))
        EXPECT_EQ(v, 0);

    EXPECT_EQ(t.resume(400), 288);
    EXPECT_EQ(t.end(), 418);
    auto rest = mixLeft(t, 390, 40);
    std::vector<std::int32_t> heard(first);
    for (auto v : rest)
        if (v != 0)
            heard.push_back(v);
    ASSERT_EQ(heard.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(heard[static_cast<std::size_t>(i)], toneSampleToPcm(static_cast<std::uint8_t>(1 + i)));
    EXPECT_EQ(rest[10], toneSampleToPcm(13)) << "the next sample lands on the resume frame";
}

// A buffer queued ahead, not started when the pause came, keeps its distance to
// the one before it: the whole queue moves by the pause.
TEST(ToneTrack, PauseMovesWhatIsQueuedAheadWithIt)
{
    ToneTrack t;
    t.place(counting(10), 0);
    t.place(counting(10, 50), 30);
    mixLeft(t, 0, 5);
    t.pause(5);
    EXPECT_EQ(t.resume(1005), 1000);
    EXPECT_EQ(t.start(), 1030);
    const auto block = mixLeft(t, 1005, 40);
    EXPECT_EQ(block[0], toneSampleToPcm(6));
    EXPECT_EQ(block[5], 0) << "the gap between the two buffers is kept";
    EXPECT_EQ(block[25], toneSampleToPcm(50));
}

TEST(ToneTrack, NeverMixesASampleTwice)
{
    ToneTrack t;
    t.place(counting(10), 0);
    mixLeft(t, 0, 6);
    // The frontier went back (a new output started at the clock's present).
    const auto again = mixLeft(t, 2, 10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again[static_cast<std::size_t>(i)], 0);
    EXPECT_EQ(again[4], toneSampleToPcm(7));
}

struct GainCase {
    std::int32_t in;
    std::uint16_t gain;
    std::int16_t out;
};

void PrintTo(const GainCase& c, std::ostream* os)
{
    *os << c.in << " x " << c.gain;
}

class MasterGainTable : public ::testing::TestWithParam<GainCase> {};

TEST_P(MasterGainTable, ScalesPerChannelAndSaturates)
{
    const GainCase c = GetParam();
    const std::int32_t acc[2] = {c.in, c.in};
    std::int16_t out[2] = {1, 1};
    applyGain(acc, out, 1, MasterGain{c.gain, 65535});
    EXPECT_EQ(out[0], c.out);
    EXPECT_EQ(out[1], std::clamp(c.in, -32768, 32767)) << "the right channel has its own gain";
}

INSTANTIATE_TEST_SUITE_P(Cases, MasterGainTable,
                         ::testing::Values(GainCase{32512, 65535, 32512}, GainCase{-32512, 65535, -32512},
                                           GainCase{12345, 65535, 12345}, GainCase{32512, 22932, 11376},
                                           GainCase{-32512, 22932, -11376}, GainCase{32512, 0, 0},
                                           GainCase{70000, 65535, 32767}, GainCase{-70000, 65535, -32768},
                                           GainCase{70000, 22932, 24494}));

}  // namespace
}  // namespace ditmora::audio
