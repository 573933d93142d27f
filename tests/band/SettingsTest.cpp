// The band's settings: declared ranges, and what bad values become.
#include "band/BandSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ditmora::band {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct BadValue {
    Number number;
    double value;
    double clampedTo;  // what a control holds it to
};

// Each number refused beyond each end, NaN and infinity, and a fraction of a count.
const BadValue kBadValues[] = {
    {Number::Snr, -21.0, -20.0},          {Number::Snr, 61.0, 60.0},
    {Number::Snr, kNan, 10.0},            {Number::Snr, kInf, 60.0},
    {Number::Spread, -1.0, 0.0},          {Number::Spread, 51.0, 50.0},
    {Number::CustomPaths, 0.0, 1.0},      {Number::CustomPaths, 3.0, 2.0},
    {Number::CustomPaths, 1.5, 0.0},      {Number::CustomDelay, -0.1, 0.0},
    {Number::CustomDelay, 10.5, 10.0},    {Number::StaticLevel, -31.0, -30.0},
    {Number::StaticLevel, 31.0, 30.0},    {Number::StaticRate, 0.0, 0.1},
    {Number::StaticRate, 31.0, 30.0},     {Number::QrmStations, -1.0, 0.0},
    {Number::QrmStations, 11.0, 10.0},    {Number::QrmStations, 2.5, 0.0},
    {Number::QrmLevel, -31.0, -30.0},     {Number::QrmLevel, 11.0, 10.0},
    {Number::Bandwidth, 99.0, 100.0},     {Number::Bandwidth, 2701.0, 2700.0},
    {Number::Bandwidth, -kInf, 100.0},    {Number::Rit, -1501.0, -1500.0},
    {Number::Rit, 1501.0, 1500.0},        {Number::AgcAttack, 0.5, 1.0},
    {Number::AgcAttack, 51.0, 50.0},      {Number::AgcRelease, 49.0, 50.0},
    {Number::AgcRelease, 3001.0, 3000.0},
};

TEST(BandSettings, BadValuesAreRefusedFallBackOrAreHeld)
{
    BandSettings good = applyPreset(Preset::Moderate);
    good.fading = Fading::Custom;  // the widest spread range
    good.spreadHz = 1.0;
    for (const BadValue& bad : kBadValues) {
        SCOPED_TRACE(std::string(range(bad.number).key) + " " + std::to_string(bad.value));
        BandSettings s = good;
        // The command line refuses it.
        EXPECT_FALSE(accepts(s, bad.number, bad.value));
        if (range(bad.number).whole && bad.value != std::floor(bad.value))
            continue;  // a fraction of a count cannot even be stored
        setValue(s, bad.number, bad.value);
        // Naming this value.
        EXPECT_EQ(firstInvalid(s), bad.number);
        // The file falls back to the default for this value alone.
        BandSettings fromFile = withDefaultsForInvalid(s);
        EXPECT_EQ(value(fromFile, bad.number), range(bad.number).fallback);
        setValue(fromFile, bad.number, value(good, bad.number));
        EXPECT_EQ(fromFile, good);
        // A control holds it to its range.
        EXPECT_EQ(value(clamped(s), bad.number), bad.clampedTo);
    }
}

TEST(BandSettings, GoodValuesAreKeptAsTheyAre)
{
    for (int p = 0; p < kPresetCount; ++p) {
        const BandSettings s = applyPreset(static_cast<Preset>(p));
        EXPECT_EQ(firstInvalid(s), std::nullopt);
        EXPECT_EQ(clamped(s), s);
        EXPECT_EQ(withDefaultsForInvalid(s), s);
    }
    for (const NumberRange& r : numberRanges()) {
        EXPECT_LE(r.min, r.fallback) << r.key;
        EXPECT_GE(r.max, r.fallback) << r.key;
        EXPECT_FALSE(r.key.empty());
    }
}

// The spread's own range follows the profile: 3-33 Hz for flutter, 0.1-0.6 for QSB.
TEST(BandSettings, TheSpreadIsCheckedAgainstTheProfile)
{
    struct Row {
        Fading profile;
        double spread;
        bool accepted;
        double clampedTo;
    };
    const Row rows[] = {
        {Fading::Flutter, 20.0, true, 20.0}, {Fading::Flutter, 2.0, false, 3.0},
        {Fading::Flutter, 40.0, false, 33.0}, {Fading::Qsb, 0.6, true, 0.6},
        {Fading::Qsb, 1.0, false, 0.6},      {Fading::Qsb, 0.0, true, 0.0},
        {Fading::Moderate, 0.7, false, 0.5}, {Fading::Off, 5.0, true, 5.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(fadingName(r.profile)) + " " + std::to_string(r.spread));
        BandSettings s;
        s.fading = r.profile;
        s.spreadHz = r.spread;
        EXPECT_EQ(accepts(s, Number::Spread, r.spread), r.accepted);
        EXPECT_DOUBLE_EQ(clamped(s).spreadHz, r.clampedTo);
    }
}

// The presets set the band; the receiver's AGC and RIT stay as the user set them.
TEST(BandSettings, PresetsKeepTheReceiversOwnSettings)
{
    BandSettings receiver;
    receiver.agc = true;
    receiver.agcReleaseMs = 800.0;
    receiver.ritHz = 120.0;
    for (int p = 0; p < kPresetCount; ++p) {
        const BandSettings s = applyPreset(static_cast<Preset>(p), receiver);
        EXPECT_TRUE(s.agc);
        EXPECT_EQ(s.agcReleaseMs, 800.0);
        EXPECT_EQ(s.ritHz, 120.0);
    }
    EXPECT_EQ(presetName(Preset::ContestWeekend), "Contest weekend");
}

}  // namespace
}  // namespace ditmora::band
