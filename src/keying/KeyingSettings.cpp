/*
 * Reads and writes the sending-practice settings, one catalogue key at a time, so each value
 * stands on its own. Bindings that fail to parse take the struct's defaults. Dit and dah bound to
 * the same key put both back to their defaults. A port name that does not look like a device name
 * is replaced by the default on read and written as empty.
 */
#include "keying/KeyingSettings.h"

#include "settings/IniFile.h"

namespace ditmora::keying {

namespace sending = settings::sending;

namespace {

KeyBinding binding(const settings::IniFile& ini, const settings::TextSetting& key, KeyBinding fallback)
{
    // Text that does not parse as a binding gives the fallback.
    return parseBinding(settings::read(ini, key)).value_or(fallback);
}

// A port name is a device name, not a path or a line of text.
bool plausiblePort(const std::string& name)
{
    // Rejects names over 64 bytes, control characters, DEL and either slash, and also "." and
    // "..". "ttyUSB0" passes, "/dev/ttyUSB0" does not.
    if (name.size() > 64)
        return false;
    for (unsigned char ch : name) {
        if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\')
            return false;
    }
    return name != "." && name != "..";
}

}  // namespace

KeyingSettings readKeyingSettings(const settings::IniFile& ini)
{
    // A default-built instance whose members supply every fallback below.
    const KeyingSettings d;
    KeyingSettings r;
    r.mode = KeyerMode(settings::read(ini, sending::kMode));
    r.wpm = settings::read(ini, sending::kWpm);
    r.weight = settings::read(ini, sending::kWeight);
    r.ditMemory = settings::read(ini, sending::kDitMemory);
    r.dahMemory = settings::read(ini, sending::kDahMemory);
    r.debounceMs = settings::read(ini, sending::kDebounceMs);
    r.stuckSeconds = settings::read(ini, sending::kStuckKeySeconds);
    r.sidetoneBlockFrames = settings::read(ini, sending::kSidetoneBlockFrames);
    r.keys.straight = binding(ini, sending::kStraightKey, d.keys.straight);
    r.keys.dit = binding(ini, sending::kDitKey, d.keys.dit);
    r.keys.dah = binding(ini, sending::kDahKey, d.keys.dah);
    // Two contacts on one key would make every press both.
    if (r.keys.dit == r.keys.dah) {
        // Both go back to their defaults, not just one, since either of them could be the wrong
        // one.
        r.keys.dit = d.keys.dit;
        r.keys.dah = d.keys.dah;
    }
    const std::string port = settings::read(ini, sending::kSerialPort);
    r.serialPort = plausiblePort(port) ? port : d.serialPort;
    return r;
}

void writeKeyingSettings(settings::IniFile& ini, const KeyingSettings& k)
{
    settings::write(ini, sending::kMode, int(k.mode));
    settings::write(ini, sending::kWpm, k.wpm);
    settings::write(ini, sending::kWeight, k.weight);
    settings::write(ini, sending::kDitMemory, k.ditMemory);
    settings::write(ini, sending::kDahMemory, k.dahMemory);
    settings::write(ini, sending::kDebounceMs, k.debounceMs);
    settings::write(ini, sending::kStuckKeySeconds, k.stuckSeconds);
    settings::write(ini, sending::kSidetoneBlockFrames, k.sidetoneBlockFrames);
    settings::write(ini, sending::kStraightKey, bindingText(k.keys.straight));
    settings::write(ini, sending::kDitKey, bindingText(k.keys.dit));
    settings::write(ini, sending::kDahKey, bindingText(k.keys.dah));
    // An implausible name is stored as empty, which reads back as no serial key.
    settings::write(ini, sending::kSerialPort, plausiblePort(k.serialPort) ? k.serialPort : std::string());
}

}  // namespace ditmora::keying
