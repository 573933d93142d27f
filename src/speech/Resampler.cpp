#include "speech/Resampler.h"

namespace ditmora::speech {

Resampler::Resampler(int fromRate, int toRate) : from_(fromRate), to_(toRate) {}

void Resampler::push(const std::int16_t* samples, int count, std::vector<std::int16_t>& out)
{
    if (count <= 0)
        return;
    if (from_ == to_ || from_ <= 0 || to_ <= 0) {
        out.insert(out.end(), samples, samples + count);
        return;
    }
    // Input sample k of this piece sits at k * to_; sample -1 is the last one of
    // the previous piece. Output samples are from_ apart on that scale.
    auto at = [&](std::int64_t k) -> std::int64_t { return k < 0 ? last_ : samples[k]; };
    std::int64_t pos = haveLast_ ? next_ - to_ : 0;
    const std::int64_t lastPos = static_cast<std::int64_t>(count - 1) * to_;
    while (pos <= lastPos) {
        const std::int64_t k = pos >= 0 ? pos / to_ : -1;
        const std::int64_t frac = pos - k * to_;
        const std::int64_t a = at(k);
        const std::int64_t b = frac == 0 ? a : at(k + 1);
        out.push_back(static_cast<std::int16_t>(a + (b - a) * frac / to_));
        pos += from_;
    }
    next_ = pos - lastPos;
    last_ = samples[count - 1];
    haveLast_ = true;
}

}  // namespace ditmora::speech
