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
        const double a = std::fabs(static_cast<double>(x[i]));
        // A peak detector: up with the attack, down with the release. A sine's
        // level settles at its peak, with a ripple of a fraction of a percent.
        level += (a > level ? attack_ : release_) * (a - level);
        level = std::max(level, floor);
        x[i] = static_cast<float>(x[i] * (target_ / level));
    }
    level_ = level;
}

}  // namespace ditmora::band
