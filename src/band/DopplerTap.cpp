#include "band/DopplerTap.h"

#include "band/ChainLimits.h"
#include "band/Lanes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ditmora::band {

namespace {

// Low-rate values a second per hertz of spread: the kernel's standard
// deviation then spans about 7 values, and the gain between two of them moves
// so little that a straight line keeps it within a hundredth of a dB.
constexpr double kValuesPerHz = 32.0;
// The kernel reaches 4 standard deviations of its Gaussian either side.
constexpr double kKernelSigmas = 4.0;

}  // namespace

DopplerTap::DopplerTap(double spreadHz, double meanPower, std::uint64_t seed)
    : spread_(spreadHz), rng_(seed)
{
    const double spread = std::max(spreadHz, 1e-3);
    interval_ = std::max(1, static_cast<int>(std::lround(kRate / (kValuesPerHz * spread))));
    const double lowRate = kRate / interval_;
    // Power spectrum exp(-f^2 / (2 sigma^2)) needs a filter whose response is
    // exp(-f^2 / (4 sigma^2)), that is an impulse response exp(-t^2 / (2 s^2))
    // with s = 1 / (2 pi sqrt(2) sigma).
    const double sigma = spread / 2.0;
    const double s = lowRate / (2.0 * std::numbers::pi * std::numbers::sqrt2 * sigma);  // in low-rate values
    const int half = static_cast<int>(std::ceil(kKernelSigmas * s));
    double energy = 0.0;
    for (int k = -half; k <= half; ++k) {
        const double h = std::exp(-0.5 * (k / s) * (k / s));
        kernel_.push_back(h);
        energy += h * h;
    }
    // Unit-power complex white input: the output's mean power is the kernel's
    // energy, scaled here to what was asked.
    const double scale = std::sqrt(std::max(meanPower, 0.0) / energy);
    for (double& h : kernel_)
        h *= scale;
    // The ring starts full, so the process is stationary from its first value.
    white_.resize(kernel_.size());
    for (auto& w : white_)
        w = {rng_.gauss() * std::numbers::sqrt2 / 2.0, rng_.gauss() * std::numbers::sqrt2 / 2.0};
    from_ = nextLowRate();
    to_ = nextLowRate();
}

std::complex<double> DopplerTap::nextLowRate()
{
    white_[head_] = {rng_.gauss() * std::numbers::sqrt2 / 2.0, rng_.gauss() * std::numbers::sqrt2 / 2.0};
    head_ = (head_ + 1) % white_.size();
    // Oldest to newest from head_: a symmetric kernel needs no reversal.
    double re = 0.0;
    double im = 0.0;
    std::size_t at = head_;
    for (const double h : kernel_) {
        re += h * white_[at].real();
        im += h * white_[at].imag();
        if (++at == white_.size())
            at = 0;
    }
    return {re, im};
}

void DopplerTap::advance()
{
    from_ = to_;
    to_ = nextLowRate();
    phase_ = 0;
}

int DopplerTap::straightFrames()
{
    if (phase_ == interval_)
        advance();
    return interval_ - phase_;
}

DopplerTap::Span DopplerTap::take(int n)
{
    const std::complex<double> step = (to_ - from_) / static_cast<double>(interval_);
    const std::complex<double> g = from_ + step * static_cast<double>(phase_);
    phase_ += n;
    return {static_cast<float>(g.real()), static_cast<float>(g.imag()), static_cast<float>(step.real()),
            static_cast<float>(step.imag())};
}

void DopplerTap::fill(float* re, float* im, int n)
{
    while (n > 0) {
        const int m = std::min(n, straightFrames());
        const Span span = take(m);
        float* __restrict outRe = re;
        float* __restrict outIm = im;
        forLanes(m, [&](int i) {
            outRe[i] = span.re + span.dRe * static_cast<float>(i);
            outIm[i] = span.im + span.dIm * static_cast<float>(i);
        });
        re += m;
        im += m;
        n -= m;
    }
}

void DopplerTap::skip(int n)
{
    while (n > 0) {
        if (phase_ == interval_)
            advance();
        const int m = std::min(n, interval_ - phase_);
        phase_ += m;
        n -= m;
    }
}

}  // namespace ditmora::band
