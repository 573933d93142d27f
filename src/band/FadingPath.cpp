/*
 * Applies a fading channel to an analytic signal and adds the result into a running complex sum.
 * The constructor gives each path its own DopplerTap and, for two paths, a delay line holding
 * delay_ frames of history plus one block. addInto cuts the input into blocks of at most
 * kMaxBlockFrames, then into stretches where every tap's gain is a straight line, and multiplyAdd
 * applies each stretch. Once silence has outlasted the delay, only the taps move on.
 */
#include "band/FadingPath.h"

#include "band/ChainLimits.h"
#include "band/Lanes.h"

#include <algorithm>
#include <cmath>

namespace ditmora::band {

namespace {

using Span = DopplerTap::Span;

// sum += g(i) * x[i], complex, g running straight along the span.
void multiplyAdd(const Span& g, const float* xRe, const float* xIm, float* __restrict sumRe, float* __restrict sumIm,
                 int n)
{
    int i = 0;
    // f holds each lane's frame index within the span, so every gain value is computed directly
    // from the span's start and slope rather than accumulated.
    Float4 f = {0.0f, 1.0f, 2.0f, 3.0f};
    for (; i + 4 <= n; i += 4, f += 4.0f) {
        const Float4 gr = g.re + g.dRe * f;
        const Float4 gi = g.im + g.dIm * f;
        const Float4 xr = load4(xRe + i);
        const Float4 xi = load4(xIm + i);
        store4(sumRe + i, load4(sumRe + i) + gr * xr - gi * xi);
        store4(sumIm + i, load4(sumIm + i) + gr * xi + gi * xr);
    }
    // The frames left over after the last full group of four.
    for (; i < n; ++i) {
        const auto fi = static_cast<float>(i);
        const float gr = g.re + g.dRe * fi;
        const float gi = g.im + g.dIm * fi;
        sumRe[i] += gr * xRe[i] - gi * xIm[i];
        sumIm[i] += gr * xIm[i] + gi * xRe[i];
    }
}

}  // namespace

FadingPath::FadingPath(const FadingChannel& channel, std::uint64_t seed)
    : paths_(std::clamp(channel.paths, 0, 2))
{
    if (paths_ == 0)
        return;
    // Each path gets half the power when there are two, so together they keep the signal's mean
    // power.
    const double power = 1.0 / paths_;
    first_.emplace(channel.spreadHz, power, deriveSeed(seed, 1));
    if (paths_ == 2) {
        second_.emplace(channel.spreadHz, power, deriveSeed(seed, 2));
        // Only a second path is delayed, so with one path delay_ stays 0; for example 2 ms becomes
        // 2 * kRate / 1000 frames, rounded.
        delay_ = static_cast<int>(std::lround(std::clamp(channel.delayMs, 0.0, kMaxPathDelayMs) * kRate / 1000.0));
    }
    pastRe_.assign(static_cast<std::size_t>(delay_ + kMaxBlockFrames), 0.0f);
    pastIm_.assign(static_cast<std::size_t>(delay_ + kMaxBlockFrames), 0.0f);
    // Starting at delay_ counts the empty history as already died out, so leading silent blocks
    // are only skipped.
    quietFrames_ = delay_;
}

void FadingPath::remember(const float* re, const float* im, int n)
{
    // pastRe_ holds delay_ frames of history followed by this block (zeros
    // for a silent one).
    if (re == nullptr) {
        // Zeros here let the delayed path go on sounding only what came before the silence.
        std::fill_n(pastRe_.begin() + delay_, n, 0.0f);
        std::fill_n(pastIm_.begin() + delay_, n, 0.0f);
        return;
    }
    std::copy(re, re + n, pastRe_.begin() + delay_);
    std::copy(im, im + n, pastIm_.begin() + delay_);
}

void FadingPath::addInto(const float* re, const float* im, float* sumRe, float* sumIm, int n, bool silent)
{
    while (n > 0) {
        // The cap keeps each block within the room remember() has after the history.
        const int m = std::min(n, kMaxBlockFrames);
        // With no paths the signal is added as it is, and a silent one adds nothing.
        if (paths_ == 0) {
            if (!silent) {
                float* __restrict sr = sumRe;
                float* __restrict si = sumIm;
                forLanes(m, [&](int i) {
                    sr[i] += re[i];
                    si[i] += im[i];
                });
            }
        } else if (silent && quietFrames_ >= delay_) {
            // Nothing is sounding on either path: the fading goes on unheard.
            first_->skip(m);
            if (second_)
                second_->skip(m);
        } else {
            // A silent block is not read: only the delayed path still sounds.
            quietFrames_ = silent ? quietFrames_ + m : 0;
            if (second_)
                remember(silent ? nullptr : re, silent ? nullptr : im, m);
            // Stretch by stretch along which both gains run straight.
            for (int done = 0; done < m;) {
                // Both taps must run straight over the same k frames, so the stretch ends at
                // whichever slope changes first.
                int k = std::min(m - done, first_->straightFrames());
                if (second_)
                    k = std::min(k, second_->straightFrames());
                const Span g1 = first_->take(k);
                if (!silent)
                    multiplyAdd(g1, re + done, im + done, sumRe + done, sumIm + done, k);
                if (second_) {
                    // Frame i - delay_ is pastRe_[i].
                    const Span g2 = second_->take(k);
                    multiplyAdd(g2, pastRe_.data() + done, pastIm_.data() + done, sumRe + done, sumIm + done, k);
                }
                done += k;
            }
            if (second_) {
                // The last delay_ frames, pastRe_[m, m + delay_), become the next block's history;
                // with delay_ 22 and m 1024 that is elements 1024 to 1045, moved to 0 to 21.
                std::copy(pastRe_.begin() + m, pastRe_.begin() + m + delay_, pastRe_.begin());
                std::copy(pastIm_.begin() + m, pastIm_.begin() + m + delay_, pastIm_.begin());
            }
        }
        // A silent block's input is never read, so its pointers are not advanced.
        if (!silent) {
            re += m;
            im += m;
        }
        sumRe += m;
        sumIm += m;
        n -= m;
    }
}

}  // namespace ditmora::band
