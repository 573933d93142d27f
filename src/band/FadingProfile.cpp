/*
 * Holds a table of the seven fading profiles, each with its paths, second-path delay, default
 * spread and allowed spread range. Lookups by enum or by name scan the table, and channelFor turns
 * a profile plus user settings into a FadingChannel, holding each value to its range.
 */
#include "band/FadingProfile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ditmora::band {

namespace {

struct ProfileRow {
    Fading profile;
    std::string_view name;
    int paths;
    double delayMs;
    double spreadHz;  // the default
    double minHz;
    double maxHz;
};

constexpr std::array<ProfileRow, 7> kProfiles = {{
    {Fading::Off, "off", 0, 0.0, 0.0, 0.0, 0.0},
    {Fading::Qsb, "qsb", 1, 0.0, 0.2, 0.1, 0.6},
    {Fading::Quiet, "quiet", 2, 0.5, 0.1, 0.1, 0.1},
    {Fading::Moderate, "moderate", 2, 1.0, 0.5, 0.5, 0.5},
    {Fading::Disturbed, "disturbed", 2, 2.0, 1.0, 1.0, 1.0},
    {Fading::Flutter, "flutter", 1, 0.0, 10.0, 3.0, 33.0},
    {Fading::Custom, "custom", 1, 0.0, 1.0, kMinSpreadHz, kMaxSpreadHz},
}};

const ProfileRow& row(Fading profile)
{
    for (const ProfileRow& r : kProfiles) {
        if (r.profile == profile)
            return r;
    }
    // An enum value not in the table is read as Off, which gives no fading.
    return kProfiles[0];
}

}  // namespace

double defaultSpreadHz(Fading profile)
{
    return row(profile).spreadHz;
}

double minSpreadHz(Fading profile)
{
    return row(profile).minHz;
}

double maxSpreadHz(Fading profile)
{
    return row(profile).maxHz;
}

FadingChannel channelFor(Fading profile, double spreadHz, int customPaths, double customDelayMs)
{
    const ProfileRow& r = row(profile);
    FadingChannel channel;
    channel.paths = r.paths;
    channel.delayMs = r.delayMs;
    // NaN means use the default spread; otherwise the spread is clamped, so a standard condition
    // whose min equals its max keeps its own value, and Qsb asked for 0.9 Hz gets 0.6 Hz.
    channel.spreadHz = std::isnan(spreadHz) ? r.spreadHz : std::clamp(spreadHz, r.minHz, r.maxHz);
    if (profile == Fading::Custom) {
        channel.paths = std::clamp(customPaths, 1, 2);
        // A delay is kept only with two paths; customPaths 5 becomes 2 paths, and a NaN delay
        // becomes 0.
        channel.delayMs = channel.paths == 2 && !std::isnan(customDelayMs)
                              ? std::clamp(customDelayMs, 0.0, kMaxPathDelayMs)
                              : 0.0;
    }
    return channel;
}

std::string_view fadingName(Fading profile)
{
    return row(profile).name;
}

std::optional<Fading> fadingFromName(std::string_view name)
{
    for (const ProfileRow& r : kProfiles) {
        // The match is exact and case-sensitive.
        if (r.name == name)
            return r.profile;
    }
    return std::nullopt;
}

}  // namespace ditmora::band
