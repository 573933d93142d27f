#include "band/BandPass.h"

#include "band/ChainLimits.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace ditmora::band {

namespace {

using Complex = std::complex<double>;

Complex sectionAt(double b0, double a1, double a2, double hz)
{
    const Complex z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / kRate);  // z^-1
    return b0 * (1.0 - z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1);
}

}  // namespace

BandPass::BandPass(double lowHz, double highHz) : low_(lowHz), high_(highHz)
{
    // Analogue prototype (Butterworth, order 4) moved to the band by
    // s -> (s^2 + w0^2) / (B s) with prewarped edges, then the bilinear
    // transform: the edges land exactly where they were asked.
    constexpr int kOrder = kSections;
    const double fs2 = 2.0 * kRate;
    const double wl = fs2 * std::tan(std::numbers::pi * lowHz / kRate);
    const double wh = fs2 * std::tan(std::numbers::pi * highHz / kRate);
    const double w0sq = wl * wh;
    const double bw = wh - wl;
    const double centre = 2.0 * std::atan(std::sqrt(w0sq) / fs2) * kRate / (2.0 * std::numbers::pi);
    int made = 0;
    for (int k = 0; k < kOrder && made < kSections; ++k) {
        const Complex p = std::polar(1.0, std::numbers::pi * (2.0 * k + kOrder + 1) / (2.0 * kOrder));
        // Each prototype pole gives the two roots of s^2 - p B s + w0^2.
        const Complex root = std::sqrt(p * p * bw * bw - 4.0 * w0sq);
        for (const Complex s : {(p * bw + root) / 2.0, (p * bw - root) / 2.0}) {
            if (s.imag() <= 0.0 || made == kSections)
                continue;  // its conjugate makes the same section
            const Complex z = (fs2 + s) / (fs2 - s);
            Section& sec = sections_[static_cast<std::size_t>(made++)];
            sec.a1 = -2.0 * z.real();
            sec.a2 = std::norm(z);
            sec.b0 = 1.0;
            sec.b0 = 1.0 / std::abs(sectionAt(1.0, sec.a1, sec.a2, centre));
        }
    }
}

double BandPass::response(double hz) const
{
    double gain = 1.0;
    for (const Section& s : sections_)
        gain *= std::abs(sectionAt(s.b0, s.a1, s.a2, hz));
    return gain;
}

void BandPass::reset()
{
    for (Section& s : sections_)
        s.s1 = s.s2 = 0.0;
}

void BandPass::process(float* x, int n)
{
    // Each frame through all four sections before the next frame: the four
    // recursions are independent chains, so the processor overlaps them
    // instead of waiting on one section's feedback a whole block long.
    Section& a = sections_[0];
    Section& b = sections_[1];
    Section& c = sections_[2];
    Section& d = sections_[3];
    double a1 = a.s1, a2 = a.s2, b1 = b.s1, b2 = b.s2, c1 = c.s1, c2 = c.s2, d1 = d.s1, d2 = d.s2;
    const auto step = [](const Section& s, double in, double& s1, double& s2) {
        const double y = s.b0 * in + s1;
        s1 = -s.a1 * y + s2;
        s2 = -s.b0 * in - s.a2 * y;
        return y;
    };
    for (int i = 0; i < n; ++i) {
        double y = step(a, x[i], a1, a2);
        y = step(b, y, b1, b2);
        y = step(c, y, c1, c2);
        x[i] = static_cast<float>(step(d, y, d1, d2));
    }
    a.s1 = a1;
    a.s2 = a2;
    b.s1 = b1;
    b.s2 = b2;
    c.s1 = c1;
    c.s2 = c2;
    d.s1 = d1;
    d.s2 = d2;
}

}  // namespace ditmora::band
