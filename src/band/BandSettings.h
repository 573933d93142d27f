#pragma once

#include "band/FadingProfile.h"

#include <array>
#include <optional>
#include <string_view>

namespace ditmora::band {

// Everything the band and the receiver are set to. The defaults are Clean:
// nothing on, and a chain made from them passes every sample through as it is.
struct BandSettings {
    // Noise: white Gaussian, as a signal-to-noise ratio in 500 Hz against the
    // wanted signal's key-down power.
    bool noise = false;
    double snrDb = 10.0;

    // Fading of every signal (each on its own path).
    Fading fading = Fading::Off;
    double spreadHz = 0.0;     // 0: the profile's own
    int customPaths = 1;
    double customDelayMs = 0.0;

    // Static crashes: their strength against the wanted signal, and how many a second.
    bool crashes = false;
    double staticDb = -6.0;
    double staticRate = 1.0;

    // Other stations, their level against the wanted signal (each within a
    // few dB of it), and whether one may sit on the wanted signal's pitch.
    int qrmStations = 0;
    double qrmLevelDb = -6.0;
    bool qrmZeroBeat = false;

    // Receiver.
    bool filter = false;
    double bandwidthHz = 500.0;
    double ritHz = 0.0;         // moves every signal's tone, not the filter
    bool agc = false;
    double agcAttackMs = 5.0;
    double agcReleaseMs = 300.0;

    bool operator==(const BandSettings&) const = default;
};

// True when the chain would change nothing (the defaults).
bool isClean(const BandSettings& s);

// The declared range and default of each number, under the key it is kept and
// given on the command line by.
struct NumberRange {
    std::string_view key;
    double min;
    double max;
    double fallback;
    bool whole;  // a count: whole numbers only
};

enum class Number {
    Snr, Spread, CustomPaths, CustomDelay, StaticLevel, StaticRate,
    QrmStations, QrmLevel, Bandwidth, Rit, AgcAttack, AgcRelease,
};
inline constexpr int kNumberCount = 12;

const NumberRange& range(Number n);
const std::array<NumberRange, kNumberCount>& numberRanges();

// The value of a number in the settings, and a change of it.
double value(const BandSettings& s, Number n);
void setValue(BandSettings& s, Number n, double v);

// True when v may be set: inside its range (and whole where it counts), not NaN.
// The spread's range depends on the profile (see FadingProfile.h); 0 means
// the profile's own.
bool accepts(const BandSettings& s, Number n, double v);

// What the settings file gets: every value outside its range falls back to its
// default, one at a time; the rest is kept.
BandSettings withDefaultsForInvalid(BandSettings s);
// What a control gets: every value held to its range (NaN to its default).
BandSettings clamped(BandSettings s);
// The first number that accepts() refuses, for a one-line message.
std::optional<Number> firstInvalid(const BandSettings& s);

// Named conditions. Each sets the band (noise, fading, static, QRM) and the
// filter at 500 Hz; AGC and RIT stay as they are set.
enum class Preset { Clean, Good, Moderate, Poor, Flutter, ContestWeekend };
inline constexpr int kPresetCount = 6;

std::string_view presetName(Preset p);  // "Clean", ..., "Contest weekend"
std::optional<Preset> presetFromName(std::string_view name);
BandSettings applyPreset(Preset p, BandSettings receiver = {});

}  // namespace ditmora::band
