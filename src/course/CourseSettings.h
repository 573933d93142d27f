#pragma once

#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
#include "morse/StandardSynth.h"

#include <string>

namespace ditmora::app {
class IniFile;
}

namespace ditmora::course {

// Everything the course remembers between runs, in its own section of the
// settings file.
struct CourseSettings {
    static constexpr double kMinMinutes = 0.5;
    static constexpr double kMaxMinutes = 10.0;

    int lesson = 1;
    OrderKind order = OrderKind::Lcwo;
    std::string ownOrder;  // as the learner typed it; used when order == Own
    morse::StandardSpeed speed{20.0, 15.0, morse::Spacing::Farnsworth};
    double riseMs = morse::kDefaultRiseMs;
    double minutes = 2.0;  // session length
    GroupLength groups;    // 5 by default
    bool voice = true;     // name the new character before it is heard
    bool autoAdvance = false;
    // Why the own order kept in the file was not taken (read only, never
    // written): the learner is told instead of finding LCWO's order unexplained.
    std::string orderProblem;

    KochOrder koch() const { return orderFor(order, ownOrder); }
};

inline constexpr const char* kCourseSection = "KochCourse";

// Each value is read on its own: one that is missing, out of range or garbage
// falls back to its default and leaves the others alone.
CourseSettings readCourseSettings(const app::IniFile& ini);
void writeCourseSettings(app::IniFile& ini, const CourseSettings& settings);

inline constexpr const char* kTimingSection = "StandardTiming";

morse::StandardChoice readStandardChoice(const app::IniFile& ini);
void writeStandardChoice(app::IniFile& ini, const morse::StandardChoice& choice);

}  // namespace ditmora::course
