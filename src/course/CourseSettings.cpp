#include "course/CourseSettings.h"

#include "app/IniFile.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace ditmora::course {

namespace {

std::optional<double> number(const app::IniFile& ini, const char* section, const char* key)
{
    bool found = false;
    std::string text = ini.value(section, key, &found);
    if (!found)
        return std::nullopt;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    double value = 0.0;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The value when it lies in [lo, hi], otherwise the fallback.
double inRange(const app::IniFile& ini, const char* section, const char* key, double lo, double hi,
               double fallback)
{
    const std::optional<double> v = number(ini, section, key);
    return (v && *v >= lo && *v <= hi) ? *v : fallback;
}

int wholeInRange(const app::IniFile& ini, const char* section, const char* key, int lo, int hi, int fallback)
{
    const std::optional<double> v = number(ini, section, key);
    return (v && *v == std::floor(*v) && *v >= lo && *v <= hi) ? static_cast<int>(*v) : fallback;
}

bool flag(const app::IniFile& ini, const char* section, const char* key, bool fallback)
{
    const std::string v = ini.value(section, key);
    if (v == "1")
        return true;
    if (v == "0")
        return false;
    return fallback;
}

std::string word(const app::IniFile& ini, const char* section, const char* key)
{
    std::string v = ini.value(section, key);
    for (char& ch : v)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v;
}

std::string text(double v)
{
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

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
    const std::string order = word(ini, s, "Order");
    r.order = order == "second" ? OrderKind::Second : order == "own" ? OrderKind::Own : OrderKind::Lcwo;
    r.ownOrder = ini.value(s, "OwnOrder");
    if (r.order == OrderKind::Own && !parseOwnOrder(r.ownOrder).error.empty())
        r.order = OrderKind::Lcwo;  // an order that cannot be taken is not used
    r.lesson = wholeInRange(ini, s, "Lesson", 1, r.koch().lessonCount(), d.lesson);
    r.speed.characterWpm =
        inRange(ini, s, "CharacterWpm", morse::kStandardMinWpm, morse::kStandardMaxWpm, d.speed.characterWpm);
    r.speed.effectiveWpm = inRange(ini, s, "EffectiveWpm", morse::kStandardMinWpm, r.speed.characterWpm,
                                   std::min(d.speed.effectiveWpm, r.speed.characterWpm));
    r.speed.spacing = spacingFrom(word(ini, s, "Spacing"), d.speed.spacing);
    r.riseMs = inRange(ini, s, "RiseMs", morse::kMinRiseMs, morse::kMaxRiseMs, d.riseMs);
    r.minutes = inRange(ini, s, "SessionMinutes", CourseSettings::kMinMinutes, CourseSettings::kMaxMinutes,
                        d.minutes);
    r.groups.fixed = word(ini, s, "GroupLength") == "random"
                         ? GroupLength::kRandom
                         : wholeInRange(ini, s, "GroupLength", GroupLength::kMinFixed, GroupLength::kMaxFixed,
                                        d.groups.fixed);
    r.voice = flag(ini, s, "Voice", d.voice);
    r.autoAdvance = flag(ini, s, "AutoAdvance", d.autoAdvance);
    return r;
}

void writeCourseSettings(app::IniFile& ini, const CourseSettings& c)
{
    const char* s = kCourseSection;
    ini.setValue(s, "Lesson", std::to_string(c.lesson));
    ini.setValue(s, "Order", c.order == OrderKind::Second ? "second" : c.order == OrderKind::Own ? "own" : "lcwo");
    ini.setValue(s, "OwnOrder", c.ownOrder);
    ini.setValue(s, "CharacterWpm", text(c.speed.characterWpm));
    ini.setValue(s, "EffectiveWpm", text(c.speed.effectiveWpm));
    ini.setValue(s, "Spacing", spacingName(c.speed.spacing));
    ini.setValue(s, "RiseMs", text(c.riseMs));
    ini.setValue(s, "SessionMinutes", text(c.minutes));
    ini.setValue(s, "GroupLength", c.groups.fixed == GroupLength::kRandom ? "random" : std::to_string(c.groups.fixed));
    ini.setValue(s, "Voice", c.voice ? "1" : "0");
    ini.setValue(s, "AutoAdvance", c.autoAdvance ? "1" : "0");
}

morse::StandardChoice readStandardChoice(const app::IniFile& ini)
{
    const char* s = kTimingSection;
    morse::StandardChoice d;
    morse::StandardChoice r;
    r.enabled = flag(ini, s, "Enabled", d.enabled);
    const std::string effective = word(ini, s, "EffectiveWpm");
    r.effectiveWpm = effective == "same" ? 0.0
                                         : inRange(ini, s, "EffectiveWpm", morse::kStandardMinWpm,
                                                   morse::kStandardMaxWpm, d.effectiveWpm);
    r.spacing = spacingFrom(word(ini, s, "Spacing"), d.spacing);
    r.riseMs = inRange(ini, s, "RiseMs", morse::kMinRiseMs, morse::kMaxRiseMs, d.riseMs);
    return r;
}

void writeStandardChoice(app::IniFile& ini, const morse::StandardChoice& c)
{
    const char* s = kTimingSection;
    ini.setValue(s, "Enabled", c.enabled ? "1" : "0");
    ini.setValue(s, "EffectiveWpm", c.effectiveWpm > 0.0 ? text(c.effectiveWpm) : "same");
    ini.setValue(s, "Spacing", spacingName(c.spacing));
    ini.setValue(s, "RiseMs", text(c.riseMs));
}

}  // namespace ditmora::course
