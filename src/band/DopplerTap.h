#pragma once

#include "band/BandRandom.h"

#include <complex>
#include <cstdint>
#include <vector>

namespace ditmora::band {

// One path's tap of the Watterson model: a complex Gaussian process (so its
// envelope is Rayleigh and its phase uniform) whose power spectrum is a
// Gaussian of standard deviation sigma, the Doppler spread being 2 sigma as
// ITU-R F.1487 defines it. Complex white noise passes a Gaussian FIR at a low
// rate (32 values per hertz of spread), and the audio-rate gain is
// interpolated linearly between them: a few operations per frame whatever the
// spread.
class DopplerTap {
public:
    // spreadHz > 0; meanPower: E|g|^2 (a two-path channel gives each path half).
    DopplerTap(double spreadHz, double meanPower, std::uint64_t seed);

    // Frames of audio between two low-rate values.
    int interval() const { return interval_; }
    double spreadHz() const { return spread_; }

    // The next low-rate value of the process (what the interpolation runs
    // between); the statistics of the model are those of this sequence.
    std::complex<double> nextLowRate();

    // A stretch of the interpolated gain: frame i of it is
    // (re + i dRe, im + i dIm).
    struct Span {
        float re = 0.0f;
        float im = 0.0f;
        float dRe = 0.0f;
        float dIm = 0.0f;
    };
    // Frames until the gain's slope changes (at least 1).
    int straightFrames();
    // The next n frames as a straight stretch, n <= straightFrames().
    Span take(int n);

    // The interpolated gain for the next n frames.
    void fill(float* re, float* im, int n);
    // Moves on by n frames without producing them (a silent signal).
    void skip(int n);

private:
    void advance();

    double spread_;
    int interval_ = 1;
    std::vector<double> kernel_;
    std::vector<std::complex<double>> white_;  // ring of the kernel's length
    std::size_t head_ = 0;
    BandRandom rng_;
    std::complex<double> from_;  // the value at the start of the interval
    std::complex<double> to_;    // the value at its end
    int phase_ = 0;              // frames into the interval
};

}  // namespace ditmora::band
