/*
 * Builds what a lesson plays before its groups: each new character keyed kIntroRepeats times with
 * spaces between, and optionally the characters' spoken names. It also joins that introduction to
 * the groups into the keyed text.
 */
#include "course/LessonIntro.h"

#include "player/SpokenSentence.h"

#include <QStringList>

namespace ditmora::course {

LessonIntro lessonIntro(std::string_view newCharacters, bool sayNames)
{
    LessonIntro intro;
    for (const char ch : newCharacters) {
        for (int i = 0; i < kIntroRepeats; ++i) {
            // Spaces go only between entries, so "UR" gives "U U U U U R R R R R", with no space
            // at either end.
            if (!intro.keyed.empty())
                intro.keyed += ' ';
            intro.keyed += ch;
        }
    }
    if (sayNames) {
        QStringList names;
        for (const char ch : newCharacters)
            names << player::characterName(static_cast<unsigned char>(ch));
        intro.spokenName = names.join(QStringLiteral(", ")).toStdString();
    }
    return intro;
}

std::string lessonKeyedText(std::string_view intro, std::string_view groups)
{
    std::string text(intro);
    // No space is added when either part is empty, so an empty introduction leaves the groups
    // unchanged.
    if (!text.empty() && !groups.empty())
        text += ' ';
    text += groups;
    return text;
}

}  // namespace ditmora::course
