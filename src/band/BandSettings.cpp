/*
 * Maps each adjustable number of the settings to its range, its field and its validation, and
 * holds the named presets. `range()`, `presetName()` and the preset bands are all found by casting
 * an enum to an index, so each table's rows must stay in the enum's order. `accepts()` is the
 * single test behind `firstInvalid()` and `withDefaultsForInvalid()`, while `clamped()` repairs
 * values instead of refusing them. `applyPreset()` builds fresh settings, keeping only the
 * receiver's RIT and AGC.
 */
#include "band/BandSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ditmora::band {

namespace {

// Rows are key, min, max, fallback, whole; row i belongs to the Number with value i, so a new
// Number needs its row at the same place.
constexpr std::array<NumberRange, kNumberCount> kRanges = {{
    {"snr", -20.0, 60.0, 10.0, false},
    {"doppler", 0.0, kMaxSpreadHz, 0.0, false},
    {"paths", 1.0, 2.0, 1.0, true},
    {"delay", 0.0, kMaxPathDelayMs, 0.0, false},
    {"static", -30.0, 30.0, -6.0, false},
    {"static-rate", 0.1, 30.0, 1.0, false},
    {"qrm", 0.0, 10.0, 0.0, true},
    {"qrm-level", -30.0, 10.0, -6.0, false},
    {"bandwidth", 100.0, 2700.0, 500.0, false},
    {"rit", -1500.0, 1500.0, 0.0, false},
    {"agc-attack", 1.0, 50.0, 5.0, false},
    {"agc-release", 50.0, 3000.0, 300.0, false},
}};

bool inside(const NumberRange& r, double v)
{
    // Every comparison with NaN is false, so NaN is refused; for a whole count, 2.5 fails because
    // floor gives 2.
    return v >= r.min && v <= r.max && (!r.whole || v == std::floor(v));  // false for NaN
}

}  // namespace

bool isClean(const BandSettings& s)
{
    return !s.noise && s.fading == Fading::Off && !s.crashes && s.qrmStations == 0 && !s.filter && s.ritHz == 0.0
           && !s.agc;
}

const NumberRange& range(Number n)
{
    return kRanges[static_cast<std::size_t>(n)];
}

const std::array<NumberRange, kNumberCount>& numberRanges()
{
    return kRanges;
}

double value(const BandSettings& s, Number n)
{
    switch (n) {
    case Number::Snr: return s.snrDb;
    case Number::Spread: return s.spreadHz;
    case Number::CustomPaths: return s.customPaths;
    case Number::CustomDelay: return s.customDelayMs;
    case Number::StaticLevel: return s.staticDb;
    case Number::StaticRate: return s.staticRate;
    case Number::QrmStations: return s.qrmStations;
    case Number::QrmLevel: return s.qrmLevelDb;
    case Number::Bandwidth: return s.bandwidthHz;
    case Number::Rit: return s.ritHz;
    case Number::AgcAttack: return s.agcAttackMs;
    case Number::AgcRelease: return s.agcReleaseMs;
    }
    // Reached only for a value outside the enum's named members.
    return 0.0;
}

void setValue(BandSettings& s, Number n, double v)
{
    switch (n) {
    case Number::Snr: s.snrDb = v; break;
    case Number::Spread: s.spreadHz = v; break;
    case Number::CustomPaths: s.customPaths = static_cast<int>(v); break;
    case Number::CustomDelay: s.customDelayMs = v; break;
    case Number::StaticLevel: s.staticDb = v; break;
    case Number::StaticRate: s.staticRate = v; break;
    case Number::QrmStations: s.qrmStations = static_cast<int>(v); break;
    case Number::QrmLevel: s.qrmLevelDb = v; break;
    case Number::Bandwidth: s.bandwidthHz = v; break;
    case Number::Rit: s.ritHz = v; break;
    case Number::AgcAttack: s.agcAttackMs = v; break;
    case Number::AgcRelease: s.agcReleaseMs = v; break;
    }
}

bool accepts(const BandSettings& s, Number n, double v)
{
    if (!inside(range(n), v))
        return false;
    // A spread of 0 asks for the profile's own and is always taken; a nonzero one, with fading on,
    // must also sit in that profile's bounds, and with fading off only the table's range applies.
    if (n == Number::Spread && v != 0.0 && s.fading != Fading::Off)
        return v >= minSpreadHz(s.fading) && v <= maxSpreadHz(s.fading);
    return true;
}

std::optional<Number> firstInvalid(const BandSettings& s)
{
    // Checks in enum order, so the reported number is the earliest bad one, not every one.
    for (int i = 0; i < kNumberCount; ++i) {
        const auto n = static_cast<Number>(i);
        if (!accepts(s, n, value(s, n)))
            return n;
    }
    return std::nullopt;
}

BandSettings withDefaultsForInvalid(BandSettings s)
{
    for (int i = 0; i < kNumberCount; ++i) {
        const auto n = static_cast<Number>(i);
        // Each refused value is replaced by its own fallback alone; accepted values keep their
        // exact setting.
        if (!accepts(s, n, value(s, n)))
            setValue(s, n, range(n).fallback);
    }
    return s;
}

BandSettings clamped(BandSettings s)
{
    for (int i = 0; i < kNumberCount; ++i) {
        const auto n = static_cast<Number>(i);
        const NumberRange& r = range(n);
        double v = value(s, n);
        // NaN would pass through std::clamp unchanged, so it becomes the fallback first; an
        // infinity is held to the nearer bound.
        if (std::isnan(v))
            v = r.fallback;
        v = std::clamp(v, r.min, r.max);
        // Rounds halves away from zero: 2.5 stations become 3.
        if (r.whole)
            v = std::round(v);
        // The generic clamp runs first, then the profile's bounds narrow it; a spread of 0 stays
        // 0.
        if (n == Number::Spread && v != 0.0 && s.fading != Fading::Off)
            v = std::clamp(v, minSpreadHz(s.fading), maxSpreadHz(s.fading));
        setValue(s, n, v);
    }
    return s;
}

namespace {

struct PresetRow {
    Preset preset;
    std::string_view name;
};

// `presetName()` indexes this by the Preset's value, and `presetFromName()` needs an exact,
// case-sensitive match of these names.
constexpr std::array<PresetRow, kPresetCount> kPresets = {{
    {Preset::Clean, "Clean"},
    {Preset::Good, "Good"},
    {Preset::Moderate, "Moderate"},
    {Preset::Poor, "Poor"},
    {Preset::Flutter, "Flutter"},
    {Preset::ContestWeekend, "Contest weekend"},
}};

}  // namespace

std::string_view presetName(Preset p)
{
    return kPresets[static_cast<std::size_t>(p)].name;
}

std::optional<Preset> presetFromName(std::string_view name)
{
    for (const PresetRow& row : kPresets) {
        if (row.name == name)
            return row.preset;
    }
    return std::nullopt;
}

namespace {

// The band of each preset but Clean.
struct PresetBand {
    double snrDb;
    Fading fading;
    double spreadHz;  // 0: the profile's own
    double staticDb;  // NaN: no static
    double staticRate;
    int qrmStations;
    double qrmLevelDb;
};

// Marks a preset without static; `applyPreset()` tests it with std::isnan, since NaN never equals
// itself.
constexpr double kNoStatic = std::numeric_limits<double>::quiet_NaN();

// Indexed by the Preset's value; the Clean row is never read, because `applyPreset()` returns
// before this lookup.
constexpr std::array<PresetBand, kPresetCount> kPresetBands = {{
    {},                                                      // Clean: nothing
    {20.0, Fading::Qsb, 0.2, kNoStatic, 0.0, 1, -12.0},      // Good
    {10.0, Fading::Moderate, 0.0, -6.0, 1.0, 2, -6.0},       // Moderate
    {3.0, Fading::Disturbed, 0.0, 0.0, 4.0, 3, -3.0},        // Poor
    {10.0, Fading::Flutter, 10.0, kNoStatic, 0.0, 1, -10.0}, // Flutter
    {8.0, Fading::Qsb, 0.3, -10.0, 1.0, 8, -3.0},            // Contest weekend
}};

}  // namespace

BandSettings applyPreset(Preset p, BandSettings receiver)
{
    // Starts from the defaults, so every field not set below, such as `customPaths`,
    // `customDelayMs` and `qrmZeroBeat`, returns to its default rather than keeping the
    // receiver's.
    BandSettings s;
    s.ritHz = receiver.ritHz;
    s.agc = receiver.agc;
    s.agcAttackMs = receiver.agcAttackMs;
    s.agcReleaseMs = receiver.agcReleaseMs;
    if (p == Preset::Clean)
        return s;
    const PresetBand& band = kPresetBands[static_cast<std::size_t>(p)];
    s.filter = true;
    s.bandwidthHz = 500.0;
    s.noise = true;
    s.snrDb = band.snrDb;
    s.fading = band.fading;
    s.spreadHz = band.spreadHz;
    s.crashes = !std::isnan(band.staticDb);
    // Without static the level and rate stay at their defaults.
    if (s.crashes) {
        s.staticDb = band.staticDb;
        s.staticRate = band.staticRate;
    }
    s.qrmStations = band.qrmStations;
    s.qrmLevelDb = band.qrmLevelDb;
    return s;
}

}  // namespace ditmora::band
