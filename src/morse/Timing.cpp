#include "morse/Timing.h"

#include "common/Random.h"

#include <algorithm>
#include <cmath>

namespace ditmora::morse {

namespace {

// Round to nearest with ties to even: the FPU's default mode, which the timing
// figures (32 WPM -> 38 ms, S = 50 -> dash x5) depend on. std::round would round
// ties away from zero.
double roundHalfEven(double x)
{
    return std::nearbyint(x);
}

}  // namespace

std::int64_t UnitLength(int wpm)
{
    // The speed box keeps wpm in 5..45; a zero or negative speed gives no sound
    // rather than a division by zero.
    if (wpm <= 0)
        return 0;
    return static_cast<std::int64_t>(roundHalfEven(1200.0 / wpm));
}

std::int64_t samplesPerUnit(std::int64_t unitMs)
{
    return unitMs * kSampleRate / 1000;
}

ElementMultipliers straightKeyMultipliers(int strength, Random& rng)
{
    ElementMultipliers m;
    // The dash stretch depends on the strength alone; the dot is drawn once per
    // character (one draw), so every dot of a character has the same length.
    m.dash = 3 + static_cast<int>(roundHalfEven(3.0 * strength / 100.0));
    m.dot = 1 + static_cast<int>(roundHalfEven(rng(strength) / 100.0));
    return m;
}

std::int64_t separationPauseMs(std::int64_t unitMs, bool eachChar, int separation, bool standardKeying)
{
    if (eachChar)
        return unitMs * 2 * separation;
    const int steps = standardKeying ? std::max(separation - 1, 0) : separation;
    return unitMs * 7 * steps;
}

double heardEffectiveWpm(double effectiveWpm, int classicWpm, int separation)
{
    if (effectiveWpm <= 0)
        return 0;
    const double extraSeconds = double(separationPauseMs(UnitLength(classicWpm), false, separation, true)) / 1000.0;
    return 60.0 / (60.0 / effectiveWpm + extraSeconds);
}

}  // namespace ditmora::morse
