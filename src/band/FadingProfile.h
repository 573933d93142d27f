#pragma once

#include <optional>
#include <string_view>

namespace ditmora::band {

// How a signal fades on its way. The mid-latitude conditions are those of ITU-R
// F.1487 (the Watterson model of CCIR 520): two independent Rayleigh paths of
// equal power, the second delayed.
enum class Fading {
    Off,        // a steady signal
    Qsb,        // slow fading, one path, 0.1-0.6 Hz
    Quiet,      // 2 paths, 0.5 ms, 0.1 Hz
    Moderate,   // 2 paths, 1 ms, 0.5 Hz
    Disturbed,  // 2 paths, 2 ms, 1 Hz
    Flutter,    // one path, 10 Hz (3-33 Hz): polar paths
    Custom,     // your own spread, paths and delay
};

inline constexpr double kMinSpreadHz = 0.01;
inline constexpr double kMaxSpreadHz = 50.0;
inline constexpr double kMaxPathDelayMs = 10.0;

// The channel one signal goes through.
struct FadingChannel {
    int paths = 0;          // 0: no fading at all
    double spreadHz = 0.0;  // Doppler spread, 2 sigma of the Gaussian spectrum
    double delayMs = 0.0;   // of the second path
};

// What the profile gives with the spread that was set (used by Qsb, Flutter
// and Custom; the standard conditions keep their own), and the custom paths
// and delay for Custom. Values outside their ranges are held to them.
FadingChannel channelFor(Fading profile, double spreadHz, int customPaths = 1, double customDelayMs = 0.0);

// The profile's own spread, and the range a user may set it in; for the
// standard conditions the range is the one fixed value.
double defaultSpreadHz(Fading profile);
double minSpreadHz(Fading profile);
double maxSpreadHz(Fading profile);

// Lower-case names, as the command line writes them: "off", "qsb", "quiet",
// "moderate", "disturbed", "flutter", "custom".
std::string_view fadingName(Fading profile);
std::optional<Fading> fadingFromName(std::string_view name);

}  // namespace ditmora::band
