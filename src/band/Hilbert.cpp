#include "band/Hilbert.h"

#include "band/ChainLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ditmora::band {

namespace {

double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

Hilbert::Hilbert()
{
    // Kaiser beta 7: the best flatness above 400 Hz for this length.
    constexpr double kBeta = 7.0;
    for (int k = 1; k <= kDelay; k += 2) {
        const double r = static_cast<double>(k) / kDelay;
        const double window = besselI0(kBeta * std::sqrt(1.0 - r * r)) / besselI0(kBeta);
        odd_.push_back(static_cast<float>(2.0 / (std::numbers::pi * k) * window));
    }
    capacity_ = kHistory + kMaxBlockFrames;
    buffer_.assign(static_cast<std::size_t>(capacity_), 0.0f);
}

void Hilbert::reset()
{
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
}

void Hilbert::delayOnly(const float* in, float* re, int n)
{
    while (n > 0) {
        const int m = std::min(n, kMaxBlockFrames);
        float* x = buffer_.data();
        std::copy(in, in + m, x + kHistory);
        std::copy(x + kHistory - kDelay, x + kHistory - kDelay + m, re);
        std::copy(x + m, x + m + kHistory, x);
        in += m;
        re += m;
        n -= m;
    }
}

void Hilbert::process(const float* in, float* re, float* im, int n)
{
    while (n > 0) {
        const int m = std::min(n, kMaxBlockFrames);
        float* x = buffer_.data();
        std::copy(in, in + m, x + kHistory);
        const std::size_t taps = odd_.size();
        // Output i is centred on x[kHistory + i - kDelay]; the taps are odd
        // about the centre, so each coefficient serves a pair of samples.
        // Eight outputs at a time, tap by tap: the compiler turns the inner
        // loop into vector operations (a sum over taps would not be).
        constexpr int kLanes = 8;
        int i = 0;
        for (; i + kLanes <= m; i += kLanes) {
            const float* centre = x + kHistory + i - kDelay;
            float acc[kLanes] = {};
            for (std::size_t j = 0; j < taps; ++j) {
                const int k = static_cast<int>(2 * j + 1);
                const float h = odd_[j];
                const float* before = centre - k;
                const float* after = centre + k;
                for (int t = 0; t < kLanes; ++t)
                    acc[t] += h * (before[t] - after[t]);
            }
            for (int t = 0; t < kLanes; ++t) {
                im[i + t] = acc[t];
                re[i + t] = centre[t];
            }
        }
        for (; i < m; ++i) {
            const float* centre = x + kHistory + i - kDelay;
            float acc = 0.0f;
            for (std::size_t j = 0; j < taps; ++j) {
                const int k = static_cast<int>(2 * j + 1);
                acc += odd_[j] * (centre[-k] - centre[k]);
            }
            im[i] = acc;
            re[i] = *centre;
        }
        std::copy(x + m, x + m + kHistory, x);
        in += m;
        re += m;
        im += m;
        n -= m;
    }
}

}  // namespace ditmora::band
