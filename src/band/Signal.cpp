#include "band/Signal.h"

#include "band/BandRandom.h"
#include "band/ChainLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ditmora::band {

Signal::Signal(const SignalSpec& spec, std::uint64_t seed, int keyCapacity)
    : spec_(spec), keys_(keyCapacity), envelope_(keys_, spec.riseMs), path_(spec.fading, deriveSeed(seed, 7)),
      level_(kMaxBlockFrames), re_(kMaxBlockFrames), im_(kMaxBlockFrames)
{
    omega_ = 2.0 * std::numbers::pi * spec.frequencyHz / kRate;
    stepRe_ = std::cos(omega_);
    stepIm_ = std::sin(omega_);
    // Stations are not phase-locked to one another.
    BandRandom rng(deriveSeed(seed, 8));
    angle_ = 2.0 * std::numbers::pi * rng.uniform();
}

void Signal::addInto(float* sumRe, float* sumIm, int n)
{
    while (n > 0) {
        const int m = std::min(n, kMaxBlockFrames);
        const bool sounds = envelope_.render(level_.data(), m);
        if (sounds) {
            // Each block starts from the exact angle, so rounding in the
            // rotation below never builds up.
            double pr = std::cos(angle_);
            double pi = std::sin(angle_);
            const double peak = spec_.peak;
            for (int i = 0; i < m; ++i) {
                const double a = peak * level_[static_cast<std::size_t>(i)];
                re_[static_cast<std::size_t>(i)] = static_cast<float>(a * pr);
                im_[static_cast<std::size_t>(i)] = static_cast<float>(a * pi);
                const double r = pr * stepRe_ - pi * stepIm_;
                pi = pr * stepIm_ + pi * stepRe_;
                pr = r;
            }
        }
        // The tone runs on while unheard: a station keeps its phase.
        angle_ = std::fmod(angle_ + omega_ * m, 2.0 * std::numbers::pi);
        path_.addInto(re_.data(), im_.data(), sumRe, sumIm, m, !sounds);
        sumRe += m;
        sumIm += m;
        n -= m;
    }
}

}  // namespace ditmora::band
