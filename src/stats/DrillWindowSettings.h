#pragma once

#include "settings/Catalogue.h"

#include <string>

namespace ditmora::settings {
class IniFile;
}

namespace ditmora::stats {

// The characters a drill draws from, in the order of the window's list.
enum class DrillSet { Letters = 0, LettersDigits = 1, All = 2, KochLesson = 3 };

// How the drill keys a character: the standard timing (shaped edges, as the Koch
// course keys) or the classic one of the main window's players.
enum class DrillTiming { Standard = 0, Classic = 1 };

// What the drill remembers between runs, in its own section of the settings
// file. A missing or unusable value falls back to its default on its own.
struct DrillSettings {
    static constexpr int kMinWpm = settings::drill::kWpm.min;
    static constexpr int kMaxWpm = settings::drill::kWpm.max;

    int wpm = settings::drill::kWpm.fallback;  // the main window's speed until the learner picks one here
    DrillSet set = DrillSet(settings::drill::kSet.fallback);
    DrillTiming timing = DrillTiming(settings::drill::kTiming.fallback);
};

// `fallback` holds the defaults of values the file does not have (the speed is
// the main window's).
DrillSettings readDrillSettings(const settings::IniFile& ini, const DrillSettings& fallback);
void writeDrillSettings(settings::IniFile& ini, const DrillSettings& settings);

}  // namespace ditmora::stats
