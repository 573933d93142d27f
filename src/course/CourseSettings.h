#pragma once

#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
#include "morse/StandardSynth.h"
#include "settings/Catalogue.h"

#include <string>

namespace ditmora::settings {
class IniFile;
}

namespace ditmora::course {

// Everything the course remembers between runs, in its own section of the
// settings file; the defaults are the declared ones.
struct CourseSettings {
    static constexpr double kMinMinutes = settings::koch::kSessionMinutes.min;
    static constexpr double kMaxMinutes = settings::koch::kSessionMinutes.max;

    int lesson = settings::koch::kLesson.fallback;
    OrderKind order = OrderKind(settings::koch::kOrder.fallback);
    std::string ownOrder;  // as the learner typed it; used when order == Own
    morse::StandardSpeed speed{settings::koch::kCharacterWpm.fallback, settings::koch::kEffectiveWpm.fallback,
                               morse::Spacing(settings::koch::kSpacing.fallback)};
    double riseMs = settings::koch::kRiseMs.fallback;
    double minutes = settings::koch::kSessionMinutes.fallback;  // session length
    GroupLength groups{settings::koch::kGroupLength.fallback};
    bool voice = settings::koch::kVoice.fallback;  // name the new character before it is heard
    bool autoAdvance = settings::koch::kAutoAdvance.fallback;
    // Why the own order kept in the file was not taken (read only, never
    // written): the learner is told instead of finding LCWO's order unexplained.
    std::string orderProblem;

    KochOrder koch() const { return orderFor(order, ownOrder); }
};

// Each value is read on its own: one that is missing, out of range or garbage
// falls back to its default and leaves the others alone.
CourseSettings readCourseSettings(const settings::IniFile& ini);
void writeCourseSettings(settings::IniFile& ini, const CourseSettings& settings);

morse::StandardChoice readStandardChoice(const settings::IniFile& ini);
void writeStandardChoice(settings::IniFile& ini, const morse::StandardChoice& choice);

}  // namespace ditmora::course
