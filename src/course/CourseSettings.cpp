#include "course/CourseSettings.h"

#include "settings/IniFile.h"

#include <algorithm>

namespace ditmora::course {

namespace koch = settings::koch;
namespace timing = settings::timing;

static_assert(koch::kGroupLength.min == GroupLength::kMinFixed && koch::kGroupLength.max == GroupLength::kMaxFixed &&
              koch::kGroupLength.wordValue == GroupLength::kRandom);

CourseSettings readCourseSettings(const settings::IniFile& ini)
{
    CourseSettings r;
    r.order = OrderKind(settings::read(ini, koch::kOrder));
    r.ownOrder = settings::read(ini, koch::kOwnOrder);
    if (r.order == OrderKind::Own) {
        // An order that cannot be taken is not used, and the reason is kept.
        r.orderProblem = parseOwnOrder(r.ownOrder).error;
        if (!r.orderProblem.empty())
            r.order = OrderKind::Lcwo;
    }
    settings::WholeSetting lesson = koch::kLesson;
    lesson.max = r.koch().lessonCount();
    r.lesson = settings::read(ini, lesson);
    r.speed.characterWpm = settings::read(ini, koch::kCharacterWpm);
    settings::DecimalSetting effective = koch::kEffectiveWpm;
    effective.max = r.speed.characterWpm;
    effective.fallback = std::min(effective.fallback, r.speed.characterWpm);
    r.speed.effectiveWpm = settings::read(ini, effective);
    r.speed.spacing = morse::Spacing(settings::read(ini, koch::kSpacing));
    r.riseMs = settings::read(ini, koch::kRiseMs);
    r.minutes = settings::read(ini, koch::kSessionMinutes);
    r.groups.fixed = settings::read(ini, koch::kGroupLength);
    r.voice = settings::read(ini, koch::kVoice);
    r.autoAdvance = settings::read(ini, koch::kAutoAdvance);
    return r;
}

void writeCourseSettings(settings::IniFile& ini, const CourseSettings& c)
{
    settings::write(ini, koch::kLesson, c.lesson);
    settings::write(ini, koch::kOrder, int(c.order));
    settings::write(ini, koch::kOwnOrder, c.ownOrder);
    settings::write(ini, koch::kCharacterWpm, c.speed.characterWpm);
    settings::write(ini, koch::kEffectiveWpm, c.speed.effectiveWpm);
    settings::write(ini, koch::kSpacing, int(c.speed.spacing));
    settings::write(ini, koch::kRiseMs, c.riseMs);
    settings::write(ini, koch::kSessionMinutes, c.minutes);
    settings::write(ini, koch::kGroupLength, c.groups.fixed);
    settings::write(ini, koch::kVoice, c.voice);
    settings::write(ini, koch::kAutoAdvance, c.autoAdvance);
}

morse::StandardChoice readStandardChoice(const settings::IniFile& ini)
{
    morse::StandardChoice r;
    r.enabled = settings::read(ini, timing::kEnabled);
    r.effectiveWpm = settings::read(ini, timing::kEffectiveWpm);
    r.spacing = morse::Spacing(settings::read(ini, timing::kSpacing));
    r.riseMs = settings::read(ini, timing::kRiseMs);
    return r;
}

void writeStandardChoice(settings::IniFile& ini, const morse::StandardChoice& c)
{
    settings::write(ini, timing::kEnabled, c.enabled);
    // Any speed of 0 or less is "the character speed".
    settings::write(ini, timing::kEffectiveWpm, std::max(c.effectiveWpm, timing::kEffectiveWpm.wordValue));
    settings::write(ini, timing::kSpacing, int(c.spacing));
    settings::write(ini, timing::kRiseMs, c.riseMs);
}

}  // namespace ditmora::course
