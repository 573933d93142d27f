#include "band/StaticCrashes.h"

#include "band/ChainLimits.h"

#include <algorithm>
#include <cmath>

namespace ditmora::band {

namespace {

constexpr double kMinDecayMs = 5.0;
constexpr double kMaxDecayMs = 40.0;
constexpr double kStrengthSpread = 0.6;   // natural log: about +-5 dB
constexpr double kRattleChance = 0.4;     // of a crash bringing a burst
constexpr int kMaxRattle = 5;
constexpr double kRattleGapMs = 15.0;     // mean gap inside a burst
constexpr double kFadedOut = 1e-3;        // of the crash's start: gone

}  // namespace

StaticCrashes::StaticCrashes(double rms, double ratePerSecond, std::uint64_t seed)
    : rms_(std::max(rms, 0.0)), rate_(std::max(ratePerSecond, 0.0)), rng_(seed)
{
    scheduleNext();
}

void StaticCrashes::scheduleNext()
{
    if (rattleLeft_ > 0) {
        --rattleLeft_;
        untilNext_ = 1 + static_cast<std::int64_t>(rng_.exponential() * kRattleGapMs * kRate / 1000.0);
        return;
    }
    rattleScale_ = 1.0;
    untilNext_ = rate_ > 0.0 ? 1 + static_cast<std::int64_t>(rng_.exponential() * kRate / rate_)
                             : std::int64_t{1} << 62;
}

void StaticCrashes::start()
{
    const bool firstOfBurst = rattleScale_ == 1.0;
    Crash crash;
    crash.amplitude = rms_ * rattleScale_ * std::exp(kStrengthSpread * rng_.gauss());
    const double decayMs = rng_.uniform(kMinDecayMs, kMaxDecayMs);
    crash.decay = std::exp(-1000.0 / (decayMs * kRate));
    if (firstOfBurst && rng_.uniform() < kRattleChance) {
        rattleLeft_ = 1 + static_cast<int>(rng_.uniform() * kMaxRattle);
        rattleScale_ = rng_.uniform(0.3, 1.0);
    }
    // A full pool gives way to the newest crash: the oldest has decayed most.
    if (active_ == kMaxCrashes) {
        std::move(crashes_.begin() + 1, crashes_.end(), crashes_.begin());
        --active_;
    }
    crashes_[static_cast<std::size_t>(active_++)] = crash;
}

void StaticCrashes::addInto(float* x, int n)
{
    int i = 0;
    while (i < n) {
        if (active_ == 0) {
            // Quiet until the next crash: nothing to add.
            const auto quiet = static_cast<int>(std::min<std::int64_t>(untilNext_ - 1, n - i));
            untilNext_ -= quiet;
            i += quiet;
            if (i == n)
                break;
        }
        if (--untilNext_ <= 0) {
            start();
            scheduleNext();
        }
        double envelope = 0.0;
        for (int k = 0; k < active_; ++k) {
            Crash& c = crashes_[static_cast<std::size_t>(k)];
            envelope += c.amplitude;
            c.amplitude *= c.decay;
        }
        x[i] += static_cast<float>(envelope * rng_.gauss());
        ++i;
        // Drop what has died away, keeping the order (oldest first); the
        // oldest dies first, so looking at the front is enough.
        while (active_ > 0 && crashes_[0].amplitude <= kFadedOut * rms_) {
            std::move(crashes_.begin() + 1, crashes_.begin() + active_, crashes_.begin());
            --active_;
        }
    }
}

}  // namespace ditmora::band
