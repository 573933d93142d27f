#include "band/QrmPlan.h"

#include "band/BandRandom.h"

#include <algorithm>

namespace ditmora::band {

namespace {

constexpr double kBeyondEdgeHz = 150.0;
constexpr double kLevelSpreadDb = 6.0;
// A station asked onto the pitch: as close as a caller tunes by ear.
constexpr double kZeroBeatHz = 10.0;

}  // namespace

std::vector<QrmStation> planQrm(int count, double levelDb, double pitchHz, double bandwidthHz, bool zeroBeat,
                                std::uint64_t seed)
{
    BandRandom rng(seed);
    const double span = bandwidthHz / 2.0 + kBeyondEdgeHz;
    const double high = std::max(span, 2.0 * kZeroBeatGuardHz);
    const double low = std::min(-span, -2.0 * kZeroBeatGuardHz);
    const double lowest = kLowestToneHz - pitchHz;  // no tone below kLowestToneHz
    // The two stretches clear of the pitch: [below, -guard] and [guard, high].
    const double below = std::max(low, lowest);
    const double lowerLength = std::max(0.0, -kZeroBeatGuardHz - below);
    const double upperLength = high - kZeroBeatGuardHz;

    std::vector<QrmStation> stations;
    for (int i = 0; i < std::max(count, 0); ++i) {
        QrmStation s;
        if (zeroBeat && i == 0) {
            s.offsetHz = rng.uniform(-kZeroBeatHz, kZeroBeatHz);
        } else if (zeroBeat) {
            s.offsetHz = rng.uniform(std::max(low, lowest), high);
        } else {
            const double x = rng.uniform() * (lowerLength + upperLength);
            s.offsetHz = x < lowerLength ? below + x : kZeroBeatGuardHz + (x - lowerLength);
        }
        s.levelDb = levelDb - kLevelSpreadDb * rng.uniform();
        stations.push_back(s);
    }
    return stations;
}

}  // namespace ditmora::band
