#include "morse/StandardSynth.h"
#include "morse/StandardTiming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ditmora::morse;

namespace {

constexpr int kRate = 22050;

// Where the rendered envelope crosses half its peak, by linear interpolation
// between samples: what a measuring instrument sees, independent of the timeline.
struct Crossings {
    std::vector<double> rises;
    std::vector<double> falls;
};

Crossings halfLevelCrossings(const RenderedText& text, const StandardSynth& synth)
{
    // The envelope itself is measured, not the sine, so every sample counts.
    Crossings c;
    std::vector<double> env(text.samples.size(), 0.0);
    for (const ToneSpan& tone : text.tones) {
        const auto from = std::max<std::int64_t>(synth.firstSample(tone), 0);
        const auto to = std::min<std::int64_t>(synth.endSample(tone), static_cast<std::int64_t>(env.size()));
        for (std::int64_t n = from; n < to; ++n)
            env[static_cast<std::size_t>(n)] = synth.envelope(tone, static_cast<double>(n));
    }
    for (std::size_t n = 1; n < env.size(); ++n) {
        const double a = env[n - 1] - 0.5;
        const double b = env[n] - 0.5;
        if (a < 0 && b >= 0)
            c.rises.push_back(static_cast<double>(n - 1) + a / (a - b));
        else if (a >= 0 && b < 0)
            c.falls.push_back(static_cast<double>(n - 1) + a / (a - b));
    }
    return c;
}

}  // namespace

TEST(StandardLengths, ArrlFarnsworthFigures)
{
    struct Case {
        double c, s;
        double charGap, wordGap;  // seconds
    };
    // 20/10 WPM is the ARRL's own example; at s = c the gaps are 3 and 7 units.
    for (const Case k : {Case{20, 10, 0.654, 1.526}, Case{20, 20, 0.18, 0.42}, Case{13, 5, 1.4429, 3.3668},
                         Case{60, 60, 0.06, 0.14}}) {
        SCOPED_TRACE(testing::Message() << k.c << "/" << k.s);
        const StandardLengths l = standardLengths({k.c, k.s, Spacing::Farnsworth});
        EXPECT_NEAR(l.unit, 1.2 / k.c, 1e-12);
        EXPECT_NEAR(l.characterGap, k.charGap, 0.001);
        EXPECT_NEAR(l.wordGap, k.wordGap, 0.001);
    }
}

TEST(StandardLengths, ParisTakesSixtyOverSForBothSpacings)
{
    for (const Spacing spacing : {Spacing::Farnsworth, Spacing::Wordsworth}) {
        for (const double c : {5.0, 13.0, 20.0, 35.0, 60.0}) {
            for (const double s : {5.0, 10.0, 15.0, 20.0, c}) {
                if (s > c)
                    continue;
                const StandardLengths l = standardLengths({c, s, spacing});
                const double paris = 31 * l.unit + 4 * l.characterGap + l.wordGap;
                EXPECT_NEAR(paris, 60.0 / s, 1e-9) << c << "/" << s;
                if (spacing == Spacing::Wordsworth)
                    EXPECT_NEAR(l.characterGap, 3 * l.unit, 1e-12);
            }
        }
    }
}

TEST(StandardLengths, OutOfRangeSpeedsAreHeld)
{
    struct Case {
        double c, s, wantC, wantS;
    };
    for (const Case k : {Case{3, 3, 5, 5}, Case{80, 70, 60, 60}, Case{20, 30, 20, 20}, Case{20, 0, 20, 5},
                         Case{NAN, NAN, 5, 5}}) {
        const StandardSpeed held = clampSpeed({k.c, k.s, Spacing::Farnsworth});
        EXPECT_EQ(held.characterWpm, k.wantC);
        EXPECT_EQ(held.effectiveWpm, k.wantS);
    }
}

// Every element and gap of a text, measured on the rendered envelope, lies within
// one sample of its nominal length, for the whole table of speeds and rises.
TEST(StandardSynth, ElementsAndGapsWithinOneSampleOfNominal)
{
    const std::string text = "PARIS 0 KM ?";
    for (const double rise : {1.0, 5.0, 15.0}) {
        for (const double c : {5.0, 20.0, 45.0, 60.0}) {
            for (const double s : {5.0, 15.0, c}) {
                if (s > c)
                    continue;
                SCOPED_TRACE(testing::Message() << c << "/" << s << " rise " << rise);
                const StandardSpeed speed{c, s, Spacing::Farnsworth};
                const RenderedText r = renderText(text, speed, {600, rise, kRate});
                StandardSynth synth({600, rise, kRate});
                const Crossings x = halfLevelCrossings(r, synth);
                ASSERT_EQ(x.rises.size(), r.tones.size());
                ASSERT_EQ(x.falls.size(), r.tones.size());
                const StandardLengths l = standardLengths(speed);
                const double unit = l.unit * kRate;
                // Tone lengths are 1 or 3 units; gaps 1 unit, a character gap or a word gap.
                for (std::size_t i = 0; i < x.rises.size(); ++i) {
                    const double len = x.falls[i] - x.rises[i];
                    const double nearest = std::abs(len - unit) < std::abs(len - 3 * unit) ? unit : 3 * unit;
                    EXPECT_NEAR(len, nearest, 1.0) << "tone " << i;
                    EXPECT_NEAR(x.rises[i], r.tones[i].start, 1.0);
                }
                for (std::size_t i = 1; i < x.rises.size(); ++i) {
                    const double gap = x.rises[i] - x.falls[i - 1];
                    double best = unit;
                    for (const double nominal : {l.characterGap * kRate, l.wordGap * kRate})
                        if (std::abs(gap - nominal) < std::abs(gap - best))
                            best = nominal;
                    EXPECT_NEAR(gap, best, 1.0) << "gap before tone " << i;
                }
            }
        }
    }
}

TEST(StandardSynth, NoDriftOverALongText)
{
    // 1000 PARIS at 20/10 WPM: 6000 s. The last word must end where the sum of
    // exact lengths says, to a fraction of a sample.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "PARIS ";
    const StandardSpeed speed{20, 10, Spacing::Farnsworth};
    KeyingTimeline timeline(speed, kRate);
    KeyedCharacter last;
    for (const char ch : text) {
        if (ch == ' ')
            timeline.addWordSpace();
        else
            last = timeline.addCharacter(morseWord(ch));
    }
    const StandardLengths l = standardLengths(speed);
    // 999 whole words (60 / s each) plus PARIS without its word gap.
    const double expected = (999 * 6.0 + 31 * l.unit + 4 * l.characterGap) * kRate;
    EXPECT_NEAR(last.end, expected, 1e-4);
    EXPECT_NEAR(timeline.nextStart(), 1000 * 6.0 * kRate, 1e-4);
}

TEST(StandardSynth, RiseTimeAndItsTenToNinetyPercent)
{
    for (const double rise : {1.0, 5.0, 15.0}) {
        StandardSynth synth({600, rise, kRate});
        const ToneSpan tone{1000.0, 3000.0};
        double t10 = 0, t90 = 0, t0 = -1, t100 = -1;
        for (double t = 0; t < 2000; t += 0.01) {
            const double e = synth.envelope(tone, t);
            if (t0 < 0 && e > 0)
                t0 = t;
            if (t10 == 0 && e >= 0.1)
                t10 = t;
            if (t90 == 0 && e >= 0.9)
                t90 = t;
            if (t100 < 0 && e >= 1.0)
                t100 = t;
        }
        const double ms = 1000.0 / kRate;
        EXPECT_NEAR((t100 - t0) * ms, rise, 0.05) << rise;
        EXPECT_NEAR((t90 - t10) * ms, 0.5903 * rise, 0.05) << rise;
        EXPECT_NEAR(synth.envelope(tone, 1000.0), 0.5, 1e-12);
        EXPECT_NEAR(synth.envelope(tone, 3000.0), 0.5, 1e-12);
    }
    EXPECT_EQ(clampRiseMs(0.2), 1.0);
    EXPECT_EQ(clampRiseMs(40), 15.0);
    EXPECT_EQ(clampRiseMs(NAN), 5.0);
}

// Pieces of the keyer laid back to back are the whole text rendered at once,
// sample for sample, outside pauses included; the peak is the classic level.
TEST(StandardKeyer, PiecesJoinToTheWholeRendering)
{
    const StandardSpeed speed{25, 12, Spacing::Wordsworth};
    const SynthOptions options{700, 5.0, kRate};
    const std::string text = "CQ DE K1ABC";
    const RenderedText whole = renderText(text, speed, options);

    StandardKeyer keyer(speed, options);
    std::vector<std::int16_t> joined;
    for (const char ch : text) {
        if (ch == ' ') {
            keyer.wordSpace();
            continue;
        }
        KeyedPiece piece = keyer.character(morseWord(ch));
        EXPECT_EQ(piece.first, static_cast<std::int64_t>(joined.size()));
        EXPECT_LT(piece.toneStart, static_cast<std::int64_t>(piece.samples.size()));
        EXPECT_LT(std::abs(piece.samples[static_cast<std::size_t>(piece.toneStart)]), 100)
            << "an edge starts from silence";
        if (piece.toneStart > 0)
            EXPECT_EQ(piece.samples[static_cast<std::size_t>(piece.toneStart) - 1], 0);
        joined.insert(joined.end(), piece.samples.begin(), piece.samples.end());
    }
    EXPECT_EQ(joined, whole.samples);
    int peak = 0;
    for (const auto v : joined)
        peak = std::max(peak, std::abs(int(v)));
    EXPECT_NEAR(peak, 127 * 256, 127 * 256 * 0.01);

    // A pause outside the keyer lengthens the gap by exactly its samples.
    StandardKeyer paused(speed, options);
    const KeyedPiece a = paused.character(morseWord('E'));
    paused.silence(1234);
    const KeyedPiece b = paused.character(morseWord('E'));
    EXPECT_EQ(b.first, static_cast<std::int64_t>(a.samples.size()) + 1234);
    EXPECT_EQ(a.ditDah, "DIT");
    EXPECT_EQ(paused.character(morseWord('A')).ditDah, "DIDAH");
    EXPECT_TRUE(paused.character(0).samples.empty());
}
