// Standard keying in a render: the keyer's exact sound, and the element and gap
// lengths measured on the written file.
#include "morse/StandardSynth.h"
#include "morse/Timing.h"
#include "render/RenderFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ditmora;

namespace {

render::RenderSettings standard(int wpm, double effective, bool wordsworth)
{
    render::RenderSettings s;
    s.standardKeying = true;
    s.wpm = wpm;
    s.effectiveWpm = effective;
    s.wordsworth = wordsworth;
    s.separation = 0;  // the keyer's gaps alone (the word pause box adds to them)
    return s;
}

// Starts and ends of the bursts of sound on the left channel; silence shorter
// than a few cycles of the tone does not split one.
struct Burst {
    std::int64_t start = 0;
    std::int64_t end = 0;
};
std::vector<Burst> bursts(const std::vector<std::int16_t>& stereo)
{
    std::vector<Burst> found;
    const std::int64_t frames = std::int64_t(stereo.size() / 2);
    for (std::int64_t i = 0; i < frames; ++i) {
        if (stereo[std::size_t(2 * i)] == 0)
            continue;
        if (found.empty() || i - found.back().end > 60)
            found.push_back({i, i + 1});
        found.back().end = i + 1;
    }
    return found;
}

TEST(StandardKeying, TheRenderIsTheKeyersSound)
{
    const render::RenderSettings settings = standard(20, 10, false);
    const std::vector<std::int16_t> rendered = test::renderSamples(test::textSource("PARIS PARIS"), settings);
    morse::StandardSpeed speed{20, 10, morse::Spacing::Farnsworth};
    const morse::RenderedText keyed = morse::renderText("PARIS PARIS", speed, morse::SynthOptions{});
    ASSERT_GT(rendered.size(), 2 * keyed.samples.size());
    for (std::size_t i = 0; i < keyed.samples.size(); ++i) {
        ASSERT_EQ(rendered[2 * i], keyed.samples[i]) << i;
        ASSERT_EQ(rendered[2 * i + 1], keyed.samples[i]) << i;
    }
    // After the last character: the pause after a text and the gap due, silent.
    for (std::size_t i = 2 * keyed.samples.size(); i < rendered.size(); ++i)
        ASSERT_EQ(rendered[i], 0) << i;
}

TEST(StandardKeying, GapsMeasuredOnTheFile)
{
    QTemporaryDir dir;
    struct Case {
        int wpm;
        double effective;
        bool wordsworth;
    } cases[] = {{20, 20, false}, {25, 15, false}, {18, 8, false}, {30, 12, true}};
    for (const Case& c : cases) {
        const QString file = dir.filePath("gaps.wav");
        // "E E" then "EE" after an item gap: dit, word gap, dit ... dit, character gap, dit.
        const render::RenderResult result = render::renderToFile(
            test::textSource("E EEE"), standard(c.wpm, c.effective, c.wordsworth), file, render::AudioFormat::Wav);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const test::ReadBack back = test::readBack(file);
        ASSERT_EQ(back.channels, 1);
        const std::vector<Burst> found = bursts(test::stereo(back.samples));
        ASSERT_EQ(found.size(), 4u);
        const morse::StandardLengths lengths =
            morse::standardLengths({double(c.wpm), c.effective,
                                    c.wordsworth ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth});
        const double unit = lengths.unit * 22050;
        const double rise = 5.0 * 22050 / 1000;
        // A dit sounds from its rising edge's start to its falling edge's end.
        EXPECT_NEAR(double(found[0].end - found[0].start), unit + rise, 2.0) << c.wpm;
        EXPECT_NEAR(double(found[1].start - found[0].start), unit + lengths.wordGap * 22050, 1.0) << c.wpm;
        EXPECT_NEAR(double(found[2].start - found[1].start), unit + lengths.characterGap * 22050, 1.0) << c.wpm;
        EXPECT_NEAR(double(found[3].start - found[2].start), unit + lengths.characterGap * 22050, 1.0) << c.wpm;
    }
}

// The effective speed heard, PARIS-style: a PARIS takes 50 units at the
// effective speed, from its first tone to the next word's first tone.
double heardWpm(const std::vector<std::int16_t>& stereo, int words)
{
    const std::vector<Burst> found = bursts(stereo);
    EXPECT_EQ(found.size(), std::size_t(14 * words));  // PARIS has 14 elements
    if (found.size() != std::size_t(14 * words) || words < 2)
        return 0;
    const double seconds = double(found[std::size_t(14 * (words - 1))].start - found[0].start) / 22050;
    return 60.0 * (words - 1) / seconds;
}

TEST(StandardKeying, TheEffectiveSpeedAskedIsTheSpeedHeard)
{
    // With every other setting as it comes (Separation 1, one repeat), in a
    // text, a repeated word and a set of words alike.
    struct Case {
        int wpm;
        double effective;
        bool wordsworth;
    } cases[] = {{25, 15, false}, {20, 20, false}, {18, 10, false}, {30, 12, true}, {40, 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wpm << "/" << c.effective);
        render::RenderSettings s;
        s.standardKeying = true;
        s.wpm = c.wpm;
        s.effectiveWpm = c.effective;
        s.wordsworth = c.wordsworth;
        const double text = heardWpm(test::renderSamples(test::textSource("PARIS PARIS PARIS PARIS PARIS"), s), 5);
        EXPECT_NEAR(text, c.effective, c.effective * 0.001);
        s.repeats = 4;
        const double repeated = heardWpm(test::renderSamples(test::textSource("PARIS"), s), 4);
        EXPECT_NEAR(repeated, c.effective, c.effective * 0.001);
        s.repeats = 1;
        render::RenderSource words = test::textSource("PARIS PARIS PARIS PARIS");
        words.wordByWord = true;
        EXPECT_NEAR(heardWpm(test::renderSamples(words, s), 4), c.effective, c.effective * 0.001);

        // A larger Separation is the user's own pause on every word, and the
        // speed it leaves is the one the timing dialog states.
        s.separation = 3;
        const double slower = heardWpm(test::renderSamples(test::textSource("PARIS PARIS PARIS PARIS"), s), 4);
        EXPECT_NEAR(slower, morse::heardEffectiveWpm(c.effective, c.wpm, 3), c.effective * 0.001);
        EXPECT_LT(slower, c.effective * 0.9);
    }
}

TEST(StandardKeying, KochLessonDrawsOnlyItsCharacters)
{
    // Lesson 1 is K and M: every burst pattern is a K (dah dit dah) or an M (dah dah).
    render::RenderSource koch;
    koch.kind = render::RenderSource::Kind::Koch;
    koch.kochLesson = 1;
    koch.seconds = 20;
    koch.kochSayName = false;  // the tones alone
    render::RenderSettings settings = standard(20, 20, false);
    settings.seed = 3;
    const std::vector<std::int16_t> a = test::renderSamples(koch, settings);
    EXPECT_GE(a.size() / 2, std::size_t(20 * 22050));
    EXPECT_EQ(a, test::renderSamples(koch, settings));  // seeded
    const std::vector<Burst> found = bursts(a);
    const double unit = 1.2 / 20 * 22050;
    int dits = 0, dahs = 0;
    for (const Burst& b : found)
        (double(b.end - b.start) < 2 * unit ? dits : dahs)++;
    EXPECT_GT(dahs, 2 * dits);  // K has two dahs to one dit, M two dahs
    EXPECT_GT(dits, 0);
}

}  // namespace
