#include "BandMeasure.h"

#include "band/ChainLimits.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace ditmora::band::test {

namespace {

constexpr int kSegment = 4096;

void fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

double hann(int i, int n)
{
    return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n);
}

}  // namespace

double bandPower(const std::vector<float>& x, double loHz, double hiHz)
{
    std::vector<double> window(kSegment);
    double windowPower = 0.0;
    for (int i = 0; i < kSegment; ++i) {
        window[static_cast<std::size_t>(i)] = hann(i, kSegment);
        windowPower += window[static_cast<std::size_t>(i)] * window[static_cast<std::size_t>(i)];
    }
    const double binHz = kRate / kSegment;
    double total = 0.0;
    int segments = 0;
    std::vector<std::complex<double>> a(kSegment);
    for (std::size_t start = 0; start + kSegment <= x.size(); start += kSegment / 2) {
        for (int i = 0; i < kSegment; ++i)
            a[static_cast<std::size_t>(i)] = x[start + static_cast<std::size_t>(i)] * window[static_cast<std::size_t>(i)];
        fft(a);
        // One-sided: bins 1..N/2-1 count twice; by Parseval the sum over all
        // bins / (N * window power) is the mean square.
        for (int k = 0; k <= kSegment / 2; ++k) {
            const double hz = k * binHz;
            if (hz < loHz || hz > hiHz)
                continue;
            const double weight = (k == 0 || k == kSegment / 2) ? 1.0 : 2.0;
            total += weight * std::norm(a[static_cast<std::size_t>(k)]) / (kSegment * windowPower);
        }
        ++segments;
    }
    return segments ? total / segments : 0.0;
}

double toneAmplitude(const std::vector<float>& x, double hz)
{
    const int n = static_cast<int>(x.size());
    std::complex<double> acc = 0.0;
    double windowSum = 0.0;
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    for (int i = 0; i < n; ++i) {
        const double h = hann(i, n);
        acc += h * x[static_cast<std::size_t>(i)] * std::polar(1.0, -w * i);
        windowSum += h;
    }
    return 2.0 * std::abs(acc) / windowSum;
}

std::vector<float> sine(double hz, double amplitude, int frames)
{
    std::vector<float> x(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        x[static_cast<std::size_t>(i)] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    return x;
}

double toDb(double powerRatio)
{
    return 10.0 * std::log10(powerRatio);
}

int upwardCrossings(const std::vector<double>& values, double level)
{
    int count = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i - 1] < level && values[i] >= level)
            ++count;
    }
    return count;
}

Moments moments(const std::vector<double>& values)
{
    Moments m;
    for (const double v : values)
        m.mean += v;
    m.mean /= static_cast<double>(values.size());
    double var = 0.0;
    for (const double v : values)
        var += (v - m.mean) * (v - m.mean);
    m.sd = std::sqrt(var / static_cast<double>(values.size()));
    return m;
}

}  // namespace ditmora::band::test
