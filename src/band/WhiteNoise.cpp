#include "band/WhiteNoise.h"

#include "band/ChainLimits.h"

#include <cmath>
#include <numbers>

namespace ditmora::band {

double noiseVariance(double snrDb, double peak)
{
    const double signalPower = peak * peak / 2.0;
    const double inBand = signalPower / std::pow(10.0, snrDb / 10.0);
    // White noise spreads its variance evenly over 0 .. rate / 2.
    return inBand * (kRate / 2.0) / kSnrBandwidthHz;
}

double snrIn2500(double snrDb500)
{
    return snrDb500 - 10.0 * std::log10(kWideBandwidthHz / kSnrBandwidthHz);
}

WhiteNoise::WhiteNoise(double variance, std::uint64_t seed)
    : sigma_(std::sqrt(std::max(variance, 0.0))), rng_(seed)
{
}

void WhiteNoise::addInto(float* x, int n)
{
    // Box-Muller, both values of each pair used; the second one waits across
    // calls, so the noise does not depend on how the stream is cut in blocks.
    int i = 0;
    if (haveSpare_ && n > 0) {
        x[i++] += spare_;
        haveSpare_ = false;
    }
    for (; i < n; i += 2) {
        const double r = sigma_ * std::sqrt(-2.0 * std::log(rng_.uniformPositive()));
        const double a = 2.0 * std::numbers::pi * rng_.uniform();
        x[i] += static_cast<float>(r * std::cos(a));
        const float second = static_cast<float>(r * std::sin(a));
        if (i + 1 < n) {
            x[i + 1] += second;
        } else {
            spare_ = second;
            haveSpare_ = true;
        }
    }
}

}  // namespace ditmora::band
