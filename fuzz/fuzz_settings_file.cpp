// The settings file as a hand edit, a damaged disk or another program may leave
// it. Besides "no crash": every key reads as a number or its default, and a file
// written back from what was read reads the same values again.
#include "app/IniFile.h"
#include "app/SettingsValues.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace ditmora::app;

namespace {

constexpr const char* kKeys[] = {"Volume", "Speed", "Bdply", "QMark", "CFont", "Width", "TstWt"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IniFile ini;
    ini.loadData(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* key : kKeys) {
        const std::string value = ini.value("Settings", key);
        parseInteger(value, 7);
        parseBoolean(value, true);
    }
    for (int n = 0; n <= 50; ++n)
        ini.value("Data", ("sel" + std::to_string(n)).c_str());

    // What a save writes must load back to the same values.
    IniFile again;
    again.loadData(ini.text());
    for (const char* key : kKeys) {
        bool before = false;
        bool after = false;
        if (ini.value("Settings", key, &before) != again.value("Settings", key, &after) || before != after)
            std::abort();
    }
    return 0;
}
