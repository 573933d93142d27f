// Spoken answers on the rendered samples: each item, then the pause, then the
// item said, then the pause again before the next item, in order.
#include "render/RenderFixture.h"
#include "player/SpokenSentence.h"
#include "render/SpeechSource.h"

#include <gtest/gtest.h>

using namespace ditmora;

namespace {

using Samples = std::vector<std::int16_t>;

// Adds every sample of part to the end of to; the tests use it to build the expected buffer piece
// by piece.
void append(Samples& to, const Samples& part)
{
    to.insert(to.end(), part.begin(), part.end());
}

// The expected buffer is each word rendered on its own at the plain settings, then the pause, then
// the recorded speech, then the pause again; the answered render must equal it sample for sample.
TEST(SpokenAnswers, EachItemIsFollowedByThePauseAndItsName)
{
    render::EngineSpeech speech;
    // The render itself speaks through RecordingSpeech, so EngineSpeech is used only to skip where
    // no engine exists.
    if (!speech.available())
        GTEST_SKIP() << "no speech engine here";

    render::RenderSettings plain;
    plain.wpm = 30;
    render::RenderSettings answered = plain;
    answered.speakAnswers = true;
    answered.answerPauseMs = 700;

    render::RenderSource text = test::textSource("CQ DE\nK7ABC");
    // Word by word, the space and the line break both split items, so "CQ DE\nK7ABC" gives three
    // items.
    text.wordByWord = true;
    test::RecordingSpeech recorded;
    const Samples rendered = test::renderWith(recorded, text, answered);
    ASSERT_EQ(recorded.texts, (std::vector<QString>{"CQ", "DE", "K7ABC"}));

    Samples expected;
    // At 22050 frames a second, 700 ms is 15435 frames, or 30870 zero samples across two channels.
    const Samples pause(std::size_t(700 * 22050 / 1000) * 2, 0);
    for (std::size_t i = 0; i < recorded.texts.size(); ++i) {
        append(expected, test::renderSamples(test::textSource(recorded.texts[i]), plain));
        append(expected, pause);
        EXPECT_GT(recorded.samples[i].size(), 2205u) << i;  // a tenth of a second at least
        append(expected, test::stereo(recorded.samples[i]));
        append(expected, pause);
    }
    // The sizes are checked apart from the contents, so a length mismatch is reported on its own
    // without printing whole buffers.
    EXPECT_EQ(rendered.size(), expected.size());
    EXPECT_TRUE(rendered == expected);
}

TEST(SpokenAnswers, ALoneCharacterIsSaidByItsName)
{
    render::EngineSpeech speech;
    if (!speech.available())
        GTEST_SKIP() << "no speech engine here";
    render::RenderSettings settings;
    settings.wpm = 30;
    settings.speakAnswers = true;
    // With no answer pause, the expected buffer has no silence between the character and its
    // spoken name.
    settings.answerPauseMs = 0;
    render::RenderSource set;
    set.kind = render::RenderSource::Kind::SequenceSet;
    set.sequence.numbers = true;
    set.seconds = 1;  // the first character and its answer
    test::RecordingSpeech recorded;
    const Samples rendered = test::renderWith(recorded, set, settings);
    // With only numbers chosen, the first character drawn is '0', and the speech gets its name
    // rather than the digit itself.
    ASSERT_EQ(recorded.texts, std::vector<QString>{player::characterName('0')});

    render::RenderSettings plainSettings = settings;
    plainSettings.speakAnswers = false;
    plainSettings.eachChar = true;
    // 500 ms at 22050 frames a second is 11025 frames, or 22050 zero samples in stereo.
    Samples expected(std::size_t(500 * 22050 / 1000) * 2, 0);  // the set's lead-in
    const Samples zero = test::renderSamples(test::textSource("0"), plainSettings);
    append(expected, zero);
    append(expected, test::stereo(recorded.samples[0]));
    // The one-second set may go on after the answer, so only the leading part the expected buffer
    // covers is compared.
    ASSERT_GE(rendered.size(), expected.size());
    EXPECT_TRUE(Samples(rendered.begin(), rendered.begin() + qsizetype(expected.size())) == expected);
}

}  // namespace
