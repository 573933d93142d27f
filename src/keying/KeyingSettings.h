#pragma once

#include "keying/KeyboardKeys.h"
#include "settings/Catalogue.h"

#include <string>

namespace ditmora::settings {
class IniFile;
}

namespace ditmora::keying {

enum class KeyerMode : std::uint8_t { Straight, IambicA, IambicB };

// What sending practice remembers between runs, in its own section of the
// settings file; the defaults and ranges are the declared ones.
struct KeyingSettings {
    static constexpr int kMinWpm = settings::sending::kWpm.min;
    static constexpr int kMaxWpm = settings::sending::kWpm.max;
    static constexpr int kMinWeight = settings::sending::kWeight.min;  // percent; 50 = marks and spaces as timed
    static constexpr int kMaxWeight = settings::sending::kWeight.max;
    static constexpr int kMaxDebounceMs = settings::sending::kDebounceMs.max;
    static constexpr int kMinStuckSeconds = settings::sending::kStuckKeySeconds.min;
    static constexpr int kMaxStuckSeconds = settings::sending::kStuckKeySeconds.max;
    // The audio blocks the sidetone may run in: shorter ones sound the key
    // sooner, longer ones ride out a busy machine or sound server without gaps.
    static constexpr const auto& kBlockChoices = settings::sending::kBlockChoices;

    KeyerMode mode = KeyerMode(settings::sending::kMode.fallback);
    int wpm = settings::sending::kWpm.fallback;
    int weight = settings::sending::kWeight.fallback;
    bool ditMemory = settings::sending::kDitMemory.fallback;
    bool dahMemory = settings::sending::kDahMemory.fallback;
    int debounceMs = settings::sending::kDebounceMs.fallback;
    int stuckSeconds = settings::sending::kStuckKeySeconds.fallback;
    int sidetoneBlockFrames = settings::sending::kSidetoneBlockFrames.fallback;
    KeyBindings keys;
    std::string serialPort;  // empty = no serial key

    bool operator==(const KeyingSettings&) const = default;
};

// Each value is read on its own: one that is missing, out of range or garbage
// falls back to its default and leaves the others alone.
KeyingSettings readKeyingSettings(const settings::IniFile& ini);
void writeKeyingSettings(settings::IniFile& ini, const KeyingSettings& settings);

}  // namespace ditmora::keying
