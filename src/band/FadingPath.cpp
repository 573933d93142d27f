#include "band/FadingPath.h"

#include "band/ChainLimits.h"
#include "band/Lanes.h"

#include <algorithm>
#include <cmath>

namespace ditmora::band {

namespace {

// sum += gain * x, complex, frame by frame.
void multiplyAdd(const float* gainRe, const float* gainIm, const float* xRe, const float* xIm, float* __restrict sumRe,
                 float* __restrict sumIm, int n)
{
    forLanes(n, [&](int i) {
        sumRe[i] += gainRe[i] * xRe[i] - gainIm[i] * xIm[i];
        sumIm[i] += gainRe[i] * xIm[i] + gainIm[i] * xRe[i];
    });
}

}  // namespace

FadingPath::FadingPath(const FadingChannel& channel, std::uint64_t seed)
    : paths_(std::clamp(channel.paths, 0, 2))
{
    if (paths_ == 0)
        return;
    const double power = 1.0 / paths_;
    first_.emplace(channel.spreadHz, power, deriveSeed(seed, 1));
    if (paths_ == 2) {
        second_.emplace(channel.spreadHz, power, deriveSeed(seed, 2));
        delay_ = static_cast<int>(std::lround(std::clamp(channel.delayMs, 0.0, kMaxPathDelayMs) * kRate / 1000.0));
    }
    gainRe_.resize(kMaxBlockFrames);
    gainIm_.resize(kMaxBlockFrames);
    pastRe_.assign(static_cast<std::size_t>(delay_ + kMaxBlockFrames), 0.0f);
    pastIm_.assign(static_cast<std::size_t>(delay_ + kMaxBlockFrames), 0.0f);
    quietFrames_ = delay_;
}

void FadingPath::remember(const float* re, const float* im, int n)
{
    // pastRe_ holds delay_ frames of history followed by this block (zeros
    // for a silent one).
    if (re == nullptr) {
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
        const int m = std::min(n, kMaxBlockFrames);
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
            if (silent) {
                first_->skip(m);
            } else {
                first_->fill(gainRe_.data(), gainIm_.data(), m);
                multiplyAdd(gainRe_.data(), gainIm_.data(), re, im, sumRe, sumIm, m);
            }
            if (second_) {
                remember(silent ? nullptr : re, silent ? nullptr : im, m);
                second_->fill(gainRe_.data(), gainIm_.data(), m);
                // Frame i - delay_ is pastRe_[i].
                multiplyAdd(gainRe_.data(), gainIm_.data(), pastRe_.data(), pastIm_.data(), sumRe, sumIm, m);
                std::copy(pastRe_.begin() + m, pastRe_.begin() + m + delay_, pastRe_.begin());
                std::copy(pastIm_.begin() + m, pastIm_.begin() + m + delay_, pastIm_.begin());
            }
        }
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
