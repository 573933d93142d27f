// A rendered Koch lesson sounds as the course window plays it: the new
// character's name said, the character keyed five times, then the course's
// groups for the same seed, at the same Farnsworth or Wordsworth speed.
#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
#include "morse/StandardSynth.h"
#include "player/SpokenSentence.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

using namespace ditmora;

namespace {

using Samples = std::vector<std::int16_t>;

TEST(KochLesson, BeginsWithTheNewCharacterNamedAndKeyedFiveTimesThenTheGroups)
{
    if (!test::RecordingSpeech().available())
        GTEST_SKIP() << "no speech engine here";
    struct Case {
        course::OrderKind order;
        int lesson;
        bool sayName;
        morse::Spacing spacing;
        const char* intro;         // what is keyed before the groups
        std::vector<QString> said;  // what is said before that
    } cases[] = {
        {course::OrderKind::Lcwo, 1, true, morse::Spacing::Farnsworth, "K K K K K M M M M M",
         {player::characterName('K') + ", " + player::characterName('M')}},
        {course::OrderKind::Second, 4, true, morse::Spacing::Wordsworth, "U U U U U", {player::characterName('U')}},
        {course::OrderKind::Lcwo, 12, false, morse::Spacing::Farnsworth, "I I I I I", {}},
    };
    for (const Case& c : cases) {
        const course::KochOrder order = course::builtInOrder(c.order);
        render::RenderSource source;
        source.kind = render::RenderSource::Kind::Koch;
        source.kochOrder = order.characters;
        source.kochLesson = c.lesson;
        source.kochGroupLength = 4;
        source.kochSayName = c.sayName;
        source.seconds = 12;
        render::RenderSettings settings;
        settings.standardKeying = true;
        settings.wpm = 20;
        settings.effectiveWpm = 12;
        settings.wordsworth = c.spacing == morse::Spacing::Wordsworth;
        settings.seed = 77;
        test::RecordingSpeech speech;
        const Samples rendered = test::renderWith(speech, source, settings);
        ASSERT_EQ(speech.texts, c.said) << c.intro;

        // The course's own groups for this seed and length, keyed after the introduction.
        const morse::StandardSpeed speed{20, 12, c.spacing};
        course::GroupLength length;
        length.fixed = 4;
        course::GroupGenerator generator(order.lessonCharacters(c.lesson), order.newCharacters(c.lesson), length, 77);
        const std::string groups = course::sessionText(generator, speed, 12);
        ASSERT_FALSE(groups.empty());
        const Samples keyed =
            test::stereo(morse::renderText(std::string(c.intro) + " " + groups, speed, morse::SynthOptions{}).samples);

        Samples expected;
        for (const Samples& said : speech.samples) {
            EXPECT_GT(said.size(), 2205u);  // a tenth of a second at least
            const Samples both = test::stereo(said);
            expected.insert(expected.end(), both.begin(), both.end());
        }
        expected.insert(expected.end(), keyed.begin(), keyed.end());
        ASSERT_GE(rendered.size(), expected.size()) << c.intro;
        EXPECT_TRUE(Samples(rendered.begin(), rendered.begin() + qsizetype(expected.size())) == expected) << c.intro;
        // Then only the gap after the last character.
        for (std::size_t i = expected.size(); i < rendered.size(); ++i)
            ASSERT_EQ(rendered[i], 0) << c.intro << " at " << i;
    }
}

}  // namespace
