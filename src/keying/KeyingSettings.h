#pragma once

#include "keying/IambicKeyer.h"
#include "keying/KeyboardKeys.h"

#include <string>

namespace ditmora::app {
class IniFile;
}

namespace ditmora::keying {

enum class KeyerMode : std::uint8_t { Straight, IambicA, IambicB };

// What sending practice remembers between runs, in its own section of the
// settings file.
struct KeyingSettings {
    static constexpr int kMinWpm = KeyerConfig::kMinWpm;
    static constexpr int kMaxWpm = KeyerConfig::kMaxWpm;
    static constexpr int kMinWeight = KeyerConfig::kMinWeight;  // percent; 50 = marks and spaces as timed
    static constexpr int kMaxWeight = KeyerConfig::kMaxWeight;
    static constexpr int kMaxDebounceMs = 50;
    static constexpr int kMinStuckSeconds = 2;
    static constexpr int kMaxStuckSeconds = 600;
    // The audio blocks the sidetone may run in, in frames at 22050 Hz (2.9 to
    // 23.2 ms): shorter ones sound the key sooner, longer ones ride out a busy
    // machine or sound server without gaps.
    static constexpr int kBlockChoices[] = {64, 128, 256, 512};

    KeyerMode mode = KeyerMode::IambicB;
    int wpm = 20;
    int weight = 50;
    bool ditMemory = true;
    bool dahMemory = true;
    int debounceMs = 5;
    int stuckSeconds = 10;
    int sidetoneBlockFrames = 256;
    KeyBindings keys;
    std::string serialPort;  // empty = no serial key

    bool operator==(const KeyingSettings&) const = default;
};

inline constexpr const char* kKeyingSection = "Sending";

// Each value is read on its own: one that is missing, out of range or garbage
// falls back to its default and leaves the others alone.
KeyingSettings readKeyingSettings(const app::IniFile& ini);
void writeKeyingSettings(app::IniFile& ini, const KeyingSettings& settings);

}  // namespace ditmora::keying
