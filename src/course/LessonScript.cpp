/*
 * planLesson turns an order and a lesson choice into the lesson's text: the names, the
 * introduction and the generated groups. LessonScript then walks the joined keyed text one
 * character at a time. For each step it marks whether the character is judged, and whether it ends
 * a group.
 */
#include "course/LessonScript.h"

#include "course/KochOrder.h"
#include "course/LessonIntro.h"

namespace ditmora::course {

LessonText planLesson(const KochOrder& order, const LessonChoice& choice, morse::StandardSpeed speed,
                      const GroupWeighing& weigh)
{
    const std::string lessonChars = order.lessonCharacters(choice.lesson);
    const std::string fresh = order.newCharacters(choice.lesson);
    const LessonIntro intro = lessonIntro(fresh, choice.sayNames);
    GroupGenerator generator(lessonChars, fresh, choice.length, choice.seed);
    // The optional weighing runs after the generator is built and before sessionText draws from
    // it.
    if (weigh)
        weigh(generator, lessonChars);
    LessonText text;
    text.spokenName = intro.spokenName;
    text.intro = intro.keyed;
    text.groups = sessionText(generator, speed, choice.seconds);
    return text;
}

// groupsFrom_ is where the groups start in text_; it relies on text_ being built first. For
// example, intro "U U U U U" (9) plus a space plus groups "UR KM" (5) makes 15 characters, with
// groupsFrom_ at 10.
LessonScript::LessonScript(const LessonText& text)
    : text_(lessonKeyedText(text.intro, text.groups)), groupsFrom_(text_.size() - text.groups.size())
{
}

bool LessonScript::next(LessonStep& step)
{
    if (finished())
        return false;
    const std::size_t at = next_++;
    step = LessonStep{};
    step.character = text_[at];
    step.wordGap = step.character == ' ';
    // The space joining the introduction to the groups lies before groupsFrom_, and spaces inside
    // the groups are gaps. Neither is judged.
    step.judged = at >= groupsFrom_ && !step.wordGap;
    if (step.judged) {
        step.groupsIndex = at - groupsFrom_;
        // A judged character ends a group when the text ends or a space follows it. The scan back
        // to the group's start never passes groupsFrom_. endsGroup points into text_, so it is
        // valid only while the script lives.
        if (next_ == text_.size() || text_[next_] == ' ') {
            std::size_t start = at;
            while (start > groupsFrom_ && text_[start - 1] != ' ')
                --start;
            step.endsGroup = std::string_view(text_).substr(start, next_ - start);
        }
    }
    return true;
}

}  // namespace ditmora::course
