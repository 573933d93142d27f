// The settings file as a hand edit, a damaged disk or another program may leave
// it. Besides "no crash": every key reads as a number or its default, a file
// written back from what was read reads the same values again, no byte hides the
// lines after it, and the load takes a bounded time per byte (a file the user
// keeps must never stall the start-up).
#include "settings/IniFile.h"
#include "settings/ValueText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <time.h>

using namespace ditmora::settings;

namespace {

constexpr const char* kKeys[] = {"Volume", "Speed", "Bdply", "QMark", "CFont", "Width", "TstWt"};

// CPU time of this thread: a busy machine or a descheduled fuzzer adds nothing.
double threadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Generous for an instrumented build (ASan and UBSan make the parse several
// times slower); a load that grows faster than linearly crosses it quickly.
constexpr double kFixedMicroseconds = 50'000;
constexpr double kMicrosecondsPerByte = 10;

double loadMicroseconds(IniFile& ini, const std::string& text)
{
    const double start = threadCpuMicroseconds();
    ini.loadData(text);
    return threadCpuMicroseconds() - start;
}

// The load's CPU time, checked against the bound. A page fault served slowly by
// a busy kernel is CPU time too: only a load that is slow three times running
// counts as slow.
void loadWithinBound(IniFile& ini, const std::string& text)
{
    const double bound = kFixedMicroseconds + kMicrosecondsPerByte * double(text.size());
    for (int attempt = 0; attempt < 3; ++attempt)
        if (loadMicroseconds(ini, text) <= bound)
            return;
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile ini;
    loadWithinBound(ini, text);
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

    // Whatever comes before it, a line of its own after a line break is read,
    // and kept by a save.
    IniFile followed;
    followed.loadData(text + "\n[ZqSentinel]\nzq=kept\n");
    IniFile saved;
    saved.loadData(followed.text());
    if (followed.value("ZqSentinel", "zq") != "kept" || saved.value("ZqSentinel", "zq") != "kept")
        std::abort();
    return 0;
}
