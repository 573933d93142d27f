#pragma once

#include <cstdint>
#include <vector>

namespace ditmora::band {

// Closer than this to the wanted signal's pitch a station beats with it and
// the ear cannot part them: no station is put there unless the user asks.
inline constexpr double kZeroBeatGuardHz = 75.0;
// The lowest tone a station is put on.
inline constexpr double kLowestToneHz = 150.0;

struct QrmStation {
    double offsetHz = 0.0;  // from the wanted signal's pitch
    double levelDb = 0.0;   // against the wanted signal's key-down level
};

// Where the other stations sit: within the receiver's passband and 150 Hz
// beyond each edge, clear of the wanted pitch by kZeroBeatGuardHz; with
// zeroBeat the first one is put on the pitch itself (within 10 Hz) and the
// rest anywhere. Levels spread over the 6 dB below levelDb. Drawn from the
// seed, so the same seed gives the same band.
std::vector<QrmStation> planQrm(int count, double levelDb, double pitchHz, double bandwidthHz, bool zeroBeat,
                                std::uint64_t seed);

}  // namespace ditmora::band
