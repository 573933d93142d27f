#pragma once

#include "band/BandRandom.h"

#include <cstdint>

namespace ditmora::band {

// The bandwidth a CW signal-to-noise ratio is stated in, and the SSB one the
// same noise is also shown in.
inline constexpr double kSnrBandwidthHz = 500.0;
inline constexpr double kWideBandwidthHz = 2500.0;

// Noise variance per sample (white over 0..11025 Hz) that puts `snrDb` between
// the key-down power of a tone of amplitude `peak` (peak^2 / 2) and the
// noise's power in 500 Hz.
double noiseVariance(double snrDb, double peak);

// The same noise as a ratio in 2500 Hz: five times the bandwidth, 7 dB less.
double snrIn2500(double snrDb500);

// White Gaussian noise of a set variance, seeded.
class WhiteNoise {
public:
    WhiteNoise(double variance, std::uint64_t seed);

    double sigma() const { return sigma_; }
    void addInto(float* x, int n);

private:
    double sigma_;
    BandRandom rng_;
};

}  // namespace ditmora::band
