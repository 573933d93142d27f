#include "course/CourseSettings.h"

#include "app/IniFile.h"
#include "course/SectionValues.h"

#include <algorithm>

namespace ditmora::course {

namespace {

morse::Spacing spacingFrom(const std::string& v, morse::Spacing fallback)
{
    if (v == "farnsworth")
        return morse::Spacing::Farnsworth;
    if (v == "wordsworth")
        return morse::Spacing::Wordsworth;
    return fallback;
}

const char* spacingName(morse::Spacing s)
{
    return s == morse::Spacing::Wordsworth ? "wordsworth" : "farnsworth";
}

}  // namespace

CourseSettings readCourseSettings(const app::IniFile& ini)
{
    const char* s = kCourseSection;
    CourseSettings d;  // the defaults
    CourseSettings r;
    if (!orderKindNamed(lowerWord(ini, s, "Order"), &r.order))
        r.order = d.order;
    r.ownOrder = ini.value(s, "OwnOrder");
    if (r.order == OrderKind::Own) {
        // An order that cannot be taken is not used, and the reason is kept.
        r.orderProblem = parseOwnOrder(r.ownOrder).error;
        if (!r.orderProblem.empty())
            r.order = OrderKind::Lcwo;
    }
    r.lesson = wholeInRange(ini, s, "Lesson", 1, r.koch().lessonCount(), d.lesson);
    r.speed.characterWpm =
        decimalInRange(ini, s, "CharacterWpm", morse::kStandardMinWpm, morse::kStandardMaxWpm, d.speed.characterWpm);
    r.speed.effectiveWpm = decimalInRange(ini, s, "EffectiveWpm", morse::kStandardMinWpm, r.speed.characterWpm,
                                   std::min(d.speed.effectiveWpm, r.speed.characterWpm));
    r.speed.spacing = spacingFrom(lowerWord(ini, s, "Spacing"), d.speed.spacing);
    r.riseMs = decimalInRange(ini, s, "RiseMs", morse::kMinRiseMs, morse::kMaxRiseMs, d.riseMs);
    r.minutes = decimalInRange(ini, s, "SessionMinutes", CourseSettings::kMinMinutes, CourseSettings::kMaxMinutes,
                        d.minutes);
    r.groups.fixed = lowerWord(ini, s, "GroupLength") == "random"
                         ? GroupLength::kRandom
                         : wholeInRange(ini, s, "GroupLength", GroupLength::kMinFixed, GroupLength::kMaxFixed,
                                        d.groups.fixed);
    r.voice = flagValue(ini, s, "Voice", d.voice);
    r.autoAdvance = flagValue(ini, s, "AutoAdvance", d.autoAdvance);
    return r;
}

void writeCourseSettings(app::IniFile& ini, const CourseSettings& c)
{
    const char* s = kCourseSection;
    ini.setValue(s, "Lesson", std::to_string(c.lesson));
    ini.setValue(s, "Order", std::string(orderKindName(c.order)));
    ini.setValue(s, "OwnOrder", c.ownOrder);
    ini.setValue(s, "CharacterWpm", decimalText(c.speed.characterWpm));
    ini.setValue(s, "EffectiveWpm", decimalText(c.speed.effectiveWpm));
    ini.setValue(s, "Spacing", spacingName(c.speed.spacing));
    ini.setValue(s, "RiseMs", decimalText(c.riseMs));
    ini.setValue(s, "SessionMinutes", decimalText(c.minutes));
    ini.setValue(s, "GroupLength", c.groups.fixed == GroupLength::kRandom ? "random" : std::to_string(c.groups.fixed));
    ini.setValue(s, "Voice", c.voice ? "1" : "0");
    ini.setValue(s, "AutoAdvance", c.autoAdvance ? "1" : "0");
}

morse::StandardChoice readStandardChoice(const app::IniFile& ini)
{
    const char* s = kTimingSection;
    morse::StandardChoice d;
    morse::StandardChoice r;
    r.enabled = flagValue(ini, s, "Enabled", d.enabled);
    const std::string effective = lowerWord(ini, s, "EffectiveWpm");
    r.effectiveWpm = effective == "same" ? 0.0
                                         : decimalInRange(ini, s, "EffectiveWpm", morse::kStandardMinWpm,
                                                   morse::kStandardMaxWpm, d.effectiveWpm);
    r.spacing = spacingFrom(lowerWord(ini, s, "Spacing"), d.spacing);
    r.riseMs = decimalInRange(ini, s, "RiseMs", morse::kMinRiseMs, morse::kMaxRiseMs, d.riseMs);
    return r;
}

void writeStandardChoice(app::IniFile& ini, const morse::StandardChoice& c)
{
    const char* s = kTimingSection;
    ini.setValue(s, "Enabled", c.enabled ? "1" : "0");
    ini.setValue(s, "EffectiveWpm", c.effectiveWpm > 0.0 ? decimalText(c.effectiveWpm) : "same");
    ini.setValue(s, "Spacing", spacingName(c.spacing));
    ini.setValue(s, "RiseMs", decimalText(c.riseMs));
}

}  // namespace ditmora::course
