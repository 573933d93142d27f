/*
 * Checks a Resampler that converts 16-bit sample streams between rates as they arrive in pieces,
 * each push appending its output to a caller's vector. The convert helper drives one Resampler
 * over a list of piece lengths, so a single push can be compared with several cuts of the same
 * input.
 */
#include "speech/Resampler.h"

#include <gtest/gtest.h>

#include <vector>

using ditmora::speech::Resampler;

namespace {

// Pushes consecutive slices of in whose lengths are given by pieces; pieces must not sum past
// in.size(), and a zero-length piece is allowed.
std::vector<std::int16_t> convert(int from, int to, const std::vector<std::int16_t>& in, std::vector<int> pieces)
{
    // One Resampler serves every piece, so state left from one push carries into the next.
    Resampler r(from, to);
    std::vector<std::int16_t> out;
    size_t at = 0;
    for (int n : pieces) {
        r.push(in.data() + at, n, out);
        at += size_t(n);
    }
    return out;
}

TEST(Resampler, ConvertsByLinearInterpolation)
{
    struct Case {
        const char* name;
        int from, to;
        std::vector<std::int16_t> in;
        std::vector<std::int16_t> out;
    };
    // For example, 11025 to 22050 inserts the midpoints between inputs: 0, 50, 100, 0, -100. In
    // the other direction, 44100 to 22050 keeps every second input: 0, 20, 40.
    const Case cases[] = {
        {"same rate passes through", 22050, 22050, {5, -7, 32767, -32768}, {5, -7, 32767, -32768}},
        {"double rate halves", 44100, 22050, {0, 10, 20, 30, 40, 50}, {0, 20, 40}},
        {"half rate doubles", 11025, 22050, {0, 100, -100}, {0, 50, 100, 0, -100}},
        {"full-scale swing does not overflow", 44100, 48000, {-32768, 32767, -32768}, {-32768, 27442, -22118}},
        {"16 kHz voices to 22050", 16000, 22050, {0, 160, 320, 480}, {0, 116, 232, 348, 464}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole input goes in as a single piece.
        EXPECT_EQ(convert(c.from, c.to, c.in, {int(c.in.size())}), c.out);
    }
}

TEST(Resampler, ResultDoesNotDependOnHowTheInputIsCut)
{
    std::vector<std::int16_t> in;
    for (int i = 0; i < 500; ++i)
        in.push_back(std::int16_t((i * 7919) % 20000 - 10000));
    for (auto [from, to] : {std::pair{16000, 22050}, {44100, 22050}, {22050, 22050}, {8000, 22050}}) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        const auto whole = convert(from, to, in, {500});
        EXPECT_EQ(convert(from, to, in, {1, 1, 1, 97, 400}), whole);
        EXPECT_EQ(convert(from, to, in, {250, 0, 250}), whole);
        EXPECT_EQ(convert(from, to, in, {333, 167}), whole);
        // The length follows the ratio; the last input sample's share of output
        // waits for the next piece.
        EXPECT_NEAR(double(whole.size()), 500.0 * to / from, double(to) / from + 1.0);
    }
}

}  // namespace
