#include "band/WhiteNoise.h"

#include "band/ChainLimits.h"

#include <cmath>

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
    // One draw a frame, so the noise does not depend on how the stream is cut
    // in blocks.
    for (int i = 0; i < n; ++i)
        x[i] += static_cast<float>(sigma_ * rng_.gauss());
}

}  // namespace ditmora::band
