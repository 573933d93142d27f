#pragma once

// Resident memory of this process, from /proc/self/status (Linux).
#include <cstdio>
#include <fstream>
#include <string>

namespace ditmora::bench {

// A "Vm..." field of /proc/self/status in KiB (VmRSS: now, VmHWM: peak).
inline long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Starts the peak (VmHWM) afresh from the current resident size.
inline void resetPeak()
{
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

}  // namespace ditmora::bench
