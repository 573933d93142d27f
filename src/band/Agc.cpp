#include "band/Agc.h"

#include "band/ChainLimits.h"

#include <algorithm>
#include <cmath>

namespace ditmora::band {

namespace {

double perFrame(double ms)
{
    return 1.0 - std::exp(-1000.0 / (std::max(ms, 0.01) * kRate));
}

}  // namespace

Agc::Agc(double target, double attackMs, double releaseMs, double maxGain)
    : target_(target), attack_(perFrame(attackMs)), release_(perFrame(releaseMs)),
      maxGain_(std::max(maxGain, 1.0)), level_(target / std::max(maxGain, 1.0))
{
}

double Agc::gain() const
{
    return std::min(maxGain_, target_ / level_);
}

void Agc::process(float* x, int n)
{
    // The level floor where the gain reaches its maximum: below it the
    // detector need not go, and it never divides by zero.
    const double floor = target_ / maxGain_;
    double level = level_;
    for (int i = 0; i < n; ++i) {
        float& current = stretchPeak_[stretch_];
        current = std::max(current, std::fabs(x[i]));
        const double peak = std::max(current, earlierPeak_);
        if (++inStretch_ == kStretch) {
            inStretch_ = 0;
            stretch_ = (stretch_ + 1) % kStretches;
            stretchPeak_[stretch_] = 0.0f;
            earlierPeak_ = 0.0f;
            for (int k = 0; k < kStretches; ++k)
                earlierPeak_ = std::max(earlierPeak_, stretchPeak_[k]);
        }
        level += (peak > level ? attack_ : release_) * (peak - level);
        level = std::max(level, floor);
        x[i] = static_cast<float>(x[i] * (target_ / level));
    }
    level_ = level;
}

}  // namespace ditmora::band
