#pragma once

#include <cstdint>
#include <vector>

namespace ditmora::band::test {

// Power of x in [loHz, hiHz] by Welch's method (Hann windows of 4096 frames,
// half overlapping), scaled so that the whole band 0..rate/2 gives the mean
// square of x.
double bandPower(const std::vector<float>& x, double loHz, double hiHz);

// Amplitude of the tone at hz in x (a Goertzel filter over all of x, Hann
// window, corrected for the window's gain).
double toneAmplitude(const std::vector<float>& x, double hz);

// A steady tone of the given amplitude.
std::vector<float> sine(double hz, double amplitude, int frames);

double toDb(double powerRatio);

// Upward crossings of `level` by the sequence.
int upwardCrossings(const std::vector<double>& values, double level);

// Mean and standard deviation.
struct Moments {
    double mean = 0.0;
    double sd = 0.0;
};
Moments moments(const std::vector<double>& values);

}  // namespace ditmora::band::test
