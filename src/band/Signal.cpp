#include "band/Signal.h"

#include "band/BandRandom.h"
#include "band/ChainLimits.h"
#include "band/Lanes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ditmora::band {

Signal::Signal(const SignalSpec& spec, std::uint64_t seed, int keyCapacity)
    : spec_(spec), keys_(keyCapacity), envelope_(keys_, spec.riseMs), path_(spec.fading, deriveSeed(seed, 7)),
      level_(kMaxBlockFrames), re_(kMaxBlockFrames), im_(kMaxBlockFrames)
{
    omega_ = 2.0 * std::numbers::pi * spec.frequencyHz / kRate;
    laneStepRe_ = static_cast<float>(std::cos(omega_ * kLanes));
    laneStepIm_ = static_cast<float>(std::sin(omega_ * kLanes));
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
            // Eight oscillators a frame apart, each turning eight frames a
            // step, started afresh from the exact angle every block so that
            // rounding never builds up.
            float pr[kLanes];
            float pi[kLanes];
            for (int t = 0; t < kLanes; ++t) {
                pr[t] = static_cast<float>(std::cos(angle_ + omega_ * t));
                pi[t] = static_cast<float>(std::sin(angle_ + omega_ * t));
            }
            const auto peak = static_cast<float>(spec_.peak);
            const float* level = level_.data();
            float* __restrict outRe = re_.data();
            float* __restrict outIm = im_.data();
            int i = 0;
            for (; i + kLanes <= m; i += kLanes) {
                for (int t = 0; t < kLanes; ++t) {
                    const float a = peak * level[i + t];
                    outRe[i + t] = a * pr[t];
                    outIm[i + t] = a * pi[t];
                    const float r = pr[t] * laneStepRe_ - pi[t] * laneStepIm_;
                    pi[t] = pr[t] * laneStepIm_ + pi[t] * laneStepRe_;
                    pr[t] = r;
                }
            }
            // The rest of an odd block: lane t is frame i + t.
            for (int t = 0; i < m; ++i, ++t) {
                const float a = peak * level[i];
                outRe[i] = a * pr[t];
                outIm[i] = a * pi[t];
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
