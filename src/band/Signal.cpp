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
            // Eight oscillators a frame apart (two groups of four), each
            // turning eight frames a step, started afresh from the exact angle
            // every block so that rounding never builds up.
            Float4 pr[2];
            Float4 pi[2];
            for (int t = 0; t < kLanes; ++t) {
                pr[t / 4][t % 4] = static_cast<float>(std::cos(angle_ + omega_ * t));
                pi[t / 4][t % 4] = static_cast<float>(std::sin(angle_ + omega_ * t));
            }
            const auto peak = static_cast<float>(spec_.peak);
            const float* level = level_.data();
            float* outRe = re_.data();
            float* outIm = im_.data();
            int i = 0;
            for (; i + kLanes <= m; i += kLanes) {
                for (int h = 0; h < 2; ++h) {
                    const Float4 a = peak * load4(level + i + 4 * h);
                    store4(outRe + i + 4 * h, a * pr[h]);
                    store4(outIm + i + 4 * h, a * pi[h]);
                    const Float4 r = pr[h] * laneStepRe_ - pi[h] * laneStepIm_;
                    pi[h] = pr[h] * laneStepIm_ + pi[h] * laneStepRe_;
                    pr[h] = r;
                }
            }
            // The rest of an odd block: lane t is frame i + t.
            for (int t = 0; i < m; ++i, ++t) {
                const float a = peak * level[i];
                outRe[i] = a * pr[t / 4][t % 4];
                outIm[i] = a * pi[t / 4][t % 4];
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
