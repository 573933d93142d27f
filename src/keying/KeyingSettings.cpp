#include "keying/KeyingSettings.h"

#include <algorithm>
#include <iterator>

#include "app/IniFile.h"
#include "app/SettingsValues.h"

namespace ditmora::keying {

namespace {

int whole(const app::IniFile& ini, const char* key, int lo, int hi, int fallback)
{
    const int v = app::parseInteger(ini.value(kKeyingSection, key), fallback);
    return v >= lo && v <= hi ? v : fallback;
}

bool flag(const app::IniFile& ini, const char* key, bool fallback)
{
    const std::string v = ini.value(kKeyingSection, key);
    return v == "1" ? true : v == "0" ? false : fallback;
}

KeyBinding binding(const app::IniFile& ini, const char* key, KeyBinding fallback)
{
    return parseBinding(ini.value(kKeyingSection, key)).value_or(fallback);
}

const char* modeName(KeyerMode m)
{
    switch (m) {
    case KeyerMode::Straight: return "straight";
    case KeyerMode::IambicA: return "iambic-a";
    case KeyerMode::IambicB: break;
    }
    return "iambic-b";
}

// A port name is a device name, not a path or a line of text.
bool plausiblePort(const std::string& name)
{
    if (name.size() > 64)
        return false;
    for (unsigned char ch : name) {
        if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\')
            return false;
    }
    return name != "." && name != "..";
}

}  // namespace

KeyingSettings readKeyingSettings(const app::IniFile& ini)
{
    const KeyingSettings d;
    KeyingSettings r;
    const std::string mode = ini.value(kKeyingSection, "Mode");
    r.mode = mode == "straight" ? KeyerMode::Straight
             : mode == "iambic-a" ? KeyerMode::IambicA
             : mode == "iambic-b" ? KeyerMode::IambicB
                                  : d.mode;
    r.wpm = whole(ini, "Wpm", KeyingSettings::kMinWpm, KeyingSettings::kMaxWpm, d.wpm);
    r.weight = whole(ini, "Weight", KeyingSettings::kMinWeight, KeyingSettings::kMaxWeight, d.weight);
    r.ditMemory = flag(ini, "DitMemory", d.ditMemory);
    r.dahMemory = flag(ini, "DahMemory", d.dahMemory);
    r.debounceMs = whole(ini, "DebounceMs", 0, KeyingSettings::kMaxDebounceMs, d.debounceMs);
    r.stuckSeconds =
        whole(ini, "StuckKeySeconds", KeyingSettings::kMinStuckSeconds, KeyingSettings::kMaxStuckSeconds,
              d.stuckSeconds);
    const int block = app::parseInteger(ini.value(kKeyingSection, "SidetoneBlockFrames"), d.sidetoneBlockFrames);
    r.sidetoneBlockFrames =
        std::find(std::begin(KeyingSettings::kBlockChoices), std::end(KeyingSettings::kBlockChoices), block) !=
                std::end(KeyingSettings::kBlockChoices)
            ? block
            : d.sidetoneBlockFrames;
    r.keys.straight = binding(ini, "StraightKey", d.keys.straight);
    r.keys.dit = binding(ini, "DitKey", d.keys.dit);
    r.keys.dah = binding(ini, "DahKey", d.keys.dah);
    // Two contacts on one key would make every press both.
    if (r.keys.dit == r.keys.dah) {
        r.keys.dit = d.keys.dit;
        r.keys.dah = d.keys.dah;
    }
    const std::string port = ini.value(kKeyingSection, "SerialPort");
    r.serialPort = plausiblePort(port) ? port : d.serialPort;
    return r;
}

void writeKeyingSettings(app::IniFile& ini, const KeyingSettings& k)
{
    const char* s = kKeyingSection;
    ini.setValue(s, "Mode", modeName(k.mode));
    ini.setValue(s, "Wpm", std::to_string(k.wpm));
    ini.setValue(s, "Weight", std::to_string(k.weight));
    ini.setValue(s, "DitMemory", app::booleanText(k.ditMemory));
    ini.setValue(s, "DahMemory", app::booleanText(k.dahMemory));
    ini.setValue(s, "DebounceMs", std::to_string(k.debounceMs));
    ini.setValue(s, "StuckKeySeconds", std::to_string(k.stuckSeconds));
    ini.setValue(s, "SidetoneBlockFrames", std::to_string(k.sidetoneBlockFrames));
    ini.setValue(s, "StraightKey", bindingText(k.keys.straight));
    ini.setValue(s, "DitKey", bindingText(k.keys.dit));
    ini.setValue(s, "DahKey", bindingText(k.keys.dah));
    ini.setValue(s, "SerialPort", plausiblePort(k.serialPort) ? k.serialPort : std::string());
}

}  // namespace ditmora::keying
