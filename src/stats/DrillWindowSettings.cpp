#include "stats/DrillWindowSettings.h"

#include "app/IniFile.h"
#include "course/SectionValues.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ditmora::stats {

namespace {

constexpr std::array<std::pair<DrillSet, const char*>, 4> kSetNames{{
    {DrillSet::Letters, "letters"},
    {DrillSet::LettersDigits, "letters-digits"},
    {DrillSet::All, "all"},
    {DrillSet::KochLesson, "koch-lesson"},
}};

}  // namespace

DrillSettings readDrillSettings(const app::IniFile& ini, const DrillSettings& fallback)
{
    const char* s = kDrillSection;
    DrillSettings r;
    r.wpm = course::wholeInRange(ini, s, "Wpm", DrillSettings::kMinWpm, DrillSettings::kMaxWpm,
                                 std::clamp(fallback.wpm, DrillSettings::kMinWpm, DrillSettings::kMaxWpm));
    r.set = fallback.set;
    const std::string set = course::lowerWord(ini, s, "Set");
    for (const auto& [value, name] : kSetNames)
        if (set == name)
            r.set = value;
    const std::string timing = course::lowerWord(ini, s, "Timing");
    r.timing = timing == "classic" ? DrillTiming::Classic
               : timing == "standard" ? DrillTiming::Standard
                                      : fallback.timing;
    return r;
}

void writeDrillSettings(app::IniFile& ini, const DrillSettings& d)
{
    const char* s = kDrillSection;
    ini.setValue(s, "Wpm", std::to_string(d.wpm));
    for (const auto& [value, name] : kSetNames)
        if (value == d.set)
            ini.setValue(s, "Set", name);
    ini.setValue(s, "Timing", d.timing == DrillTiming::Classic ? "classic" : "standard");
}

}  // namespace ditmora::stats
