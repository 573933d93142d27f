// The steps of a sitting: what the course window's player places and what a
// render writes, one after the other.
#include "course/KochOrder.h"
#include "course/LessonIntro.h"
#include "course/LessonScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ditmora::course;

namespace {

struct Walk {
    std::string keyed;                // every step: a character, or ' ' for a word gap
    std::string judged;               // the judged characters, placed by their index
    std::vector<std::string> groups;  // as each group's last character completes it
    int judgedBeforeIntroDone = 0;
};

Walk walk(const LessonText& text)
{
    LessonScript script(text);
    Walk w;
    w.judged.assign(text.groups.size(), ' ');
    LessonStep step;
    while (script.next(step)) {
        w.keyed += step.wordGap ? ' ' : step.character;
        if (step.judged) {
            w.judged[step.groupsIndex] = step.character;
            if (!script.introDone())
                ++w.judgedBeforeIntroDone;
        }
        if (!step.endsGroup.empty())
            w.groups.emplace_back(step.endsGroup);
    }
    EXPECT_TRUE(script.finished());
    return w;
}

TEST(LessonScriptTest, StepsKeyTheIntroductionThenTheGroupsAndMarkEachGroupsEnd)
{
    struct Case {
        LessonText text;
        std::vector<std::string> groups;
    } cases[] = {
        {{"", "K K K K K M M M M M", "KMMKM MKK"}, {"KMMKM", "MKK"}},
        {{"", "", "ABC"}, {"ABC"}},
        {{"", "U U U U U", ""}, {}},
        {{"", "", ""}, {}},
    };
    for (const Case& c : cases) {
        const Walk w = walk(c.text);
        EXPECT_EQ(w.keyed, lessonKeyedText(c.text.intro, c.text.groups)) << c.text.groups;
        EXPECT_EQ(w.judged, c.text.groups) << "every character of the groups judged, none of the introduction";
        EXPECT_EQ(w.groups, c.groups) << c.text.groups;
        EXPECT_EQ(w.judgedBeforeIntroDone, 0) << c.text.groups;
    }
}

TEST(LessonScriptTest, APlanIsTheSameForTheSameSeedAndItsIntroductionKeysTheNewCharacters)
{
    const KochOrder order = builtInOrder(OrderKind::Lcwo);
    LessonChoice choice;
    choice.lesson = 3;
    choice.seed = 42;
    choice.seconds = 20;
    ditmora::morse::StandardSpeed speed;
    speed.characterWpm = 20;
    speed.effectiveWpm = 15;
    const LessonText a = planLesson(order, choice, speed);
    const LessonText b = planLesson(order, choice, speed);
    EXPECT_EQ(a.groups, b.groups);
    EXPECT_FALSE(a.groups.empty());
    EXPECT_EQ(a.intro, lessonIntro(order.newCharacters(3), true).keyed);
    EXPECT_FALSE(a.spokenName.empty());
    choice.sayNames = false;
    EXPECT_TRUE(planLesson(order, choice, speed).spokenName.empty());
    // Every group is drawn from the lesson's characters.
    for (const char ch : a.groups)
        EXPECT_TRUE(ch == ' ' || order.lessonCharacters(3).find(ch) != std::string::npos) << ch;
}

}  // namespace
