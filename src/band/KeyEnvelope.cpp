#include "band/KeyEnvelope.h"

#include "band/ChainLimits.h"
#include "morse/StandardSynth.h"

#include <algorithm>
#include <cmath>

namespace ditmora::band {

KeyEnvelope::KeyEnvelope(KeyQueue& keys, double riseMs)
    : keys_(keys)
{
    // The standard synthesis's own edge, sampled once: frame k of the rise lies
    // k frames after the edge's first sample.
    morse::SynthOptions options;
    options.riseMs = riseMs;
    options.sampleRate = kRateHz;
    options.frequency = 0;
    const morse::StandardSynth synth(options);
    const double half = synth.halfRise();
    rise_ = std::max(1, static_cast<int>(std::ceil(synth.riseSamples())));
    const morse::ToneSpan endless{half, 1e18};
    edge_.resize(static_cast<std::size_t>(rise_) + 1);
    for (int k = 0; k <= rise_; ++k)
        edge_[static_cast<std::size_t>(k)] = static_cast<float>(synth.envelope(endless, k));
    edge_.back() = 1.0f;
}

bool KeyEnvelope::nextRun()
{
    KeyRun run;
    while (keys_.pop(run)) {
        if (run.frames > 0) {
            down_ = run.down;
            left_ = run.frames;
            return true;
        }
    }
    return false;
}

bool KeyEnvelope::render(float* level, int n)
{
    bool sounds = false;
    position_ += n;
    while (n > 0) {
        if (left_ == 0 && !nextRun()) {
            // Nothing more is keyed yet: the key is up until more comes.
            down_ = false;
            left_ = n;
        }
        const int m = static_cast<int>(std::min<std::int64_t>(n, left_));
        left_ -= m;
        int i = 0;
        // The edge, one step a frame, then a steady level for the rest.
        if (down_) {
            for (; i < m && step_ < rise_; ++i)
                level[i] = edge_[static_cast<std::size_t>(++step_)];
            std::fill(level + i, level + m, 1.0f);
            sounds = true;
        } else {
            sounds = sounds || step_ > 0;
            for (; i < m && step_ > 0; ++i)
                level[i] = edge_[static_cast<std::size_t>(--step_)];
            std::fill(level + i, level + m, 0.0f);
        }
        level += m;
        n -= m;
    }
    return sounds;
}

}  // namespace ditmora::band
