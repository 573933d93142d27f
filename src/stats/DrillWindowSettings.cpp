/*
 * Reads and writes the drill's speed, character set and timing through the settings catalogue.
 * Before reading, the catalogue defaults are replaced with the caller's fallback values.
 */
#include "stats/DrillWindowSettings.h"

#include "settings/IniFile.h"

#include <algorithm>

namespace ditmora::stats {

namespace drill = settings::drill;

DrillSettings readDrillSettings(const settings::IniFile& ini, const DrillSettings& fallback)
{
    settings::WholeSetting wpm = drill::kWpm;
    // The main window's speed is clamped into the drill's range, so a fallback above wpm.max
    // becomes wpm.max.
    wpm.fallback = std::clamp(fallback.wpm, wpm.min, wpm.max);
    settings::WordSetting set = drill::kSet;
    // The set and timing are stored as the integer values of their enums.
    set.fallback = int(fallback.set);
    settings::WordSetting timing = drill::kTiming;
    timing.fallback = int(fallback.timing);
    DrillSettings r;
    r.wpm = settings::read(ini, wpm);
    r.set = DrillSet(settings::read(ini, set));
    r.timing = DrillTiming(settings::read(ini, timing));
    return r;
}

void writeDrillSettings(settings::IniFile& ini, const DrillSettings& d)
{
    settings::write(ini, drill::kWpm, d.wpm);
    settings::write(ini, drill::kSet, int(d.set));
    settings::write(ini, drill::kTiming, int(d.timing));
}

}  // namespace ditmora::stats
