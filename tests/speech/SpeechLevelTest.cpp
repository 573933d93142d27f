/*
 * Checks that SpeechLevel, which rescales 16-bit samples in place piece by piece, brings quiet and
 * loud input alike up near kCeiling without passing it. The sine helper builds a 200 Hz tone at
 * 22050 Hz and rms measures its loudness.
 */
#include "speech/SpeechLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ditmora::speech::SpeechLevel;

namespace {

std::vector<std::int16_t> sine(double amplitude, int count)
{
    std::vector<std::int16_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<std::int16_t>(std::lround(amplitude * std::sin(i * 2 * M_PI * 200 / 22050))));
    return out;
}

double rms(const std::vector<std::int16_t>& v)
{
    double sum = 0.0;
    for (auto s : v)
        sum += double(s) * s;
    return std::sqrt(sum / double(v.size()));
}

}  // namespace

// Quiet and loud input alike come out near the ceiling, never at full scale; silence stays silent.
TEST(SpeechLevel, RaisesQuietSoundsAndNeverReachesFullScale)
{
    for (double amplitude : {2000.0, 5000.0, 20000.0, 32767.0}) {
        SCOPED_TRACE(amplitude);
        // 4410 samples is 0.2 s, about 40 periods, fed as ten pieces of 441.
        auto v = sine(amplitude, 4410);
        SpeechLevel level;
        // In pieces, as the synthesis delivers them.
        for (std::size_t at = 0; at < v.size(); at += 441)
            level.process(v.data() + at, 441);
        int peak = 0;
        for (auto s : v)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_LE(peak, int(SpeechLevel::kCeiling));
        // A sine's RMS is about 0.707 of its peak, so passing 0.6 × kCeiling needs a peak close to
        // the ceiling.
        EXPECT_GT(rms(v), 0.6 * SpeechLevel::kCeiling) << "not brought up to the tone's loudness";
    }
    std::vector<std::int16_t> silence(1000, 0);
    SpeechLevel level;
    // Silence must stay all zeros after processing.
    level.process(silence.data(), int(silence.size()));
    EXPECT_EQ(rms(silence), 0.0);
}
