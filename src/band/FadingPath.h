#pragma once

#include "band/DopplerTap.h"
#include "band/FadingProfile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ditmora::band {

// One signal's way to the receiver: 1 or 2 Rayleigh paths of equal mean power
// (adding up to the signal's own power), the second delayed, each a complex
// gain on the analytic signal. With no paths it passes the signal as it is.
class FadingPath {
public:
    FadingPath(const FadingChannel& channel, std::uint64_t seed);

    bool fades() const { return paths_ > 0; }
    int delayFrames() const { return delay_; }

    // Adds the faded block (re, im) into (sumRe, sumIm). `silent`: the block
    // is all zeros, so only the taps move on once the delayed path has died out.
    void addInto(const float* re, const float* im, float* sumRe, float* sumIm, int n, bool silent);

private:
    void remember(const float* re, const float* im, int n);

    int paths_ = 0;
    int delay_ = 0;
    std::optional<DopplerTap> first_;
    std::optional<DopplerTap> second_;
    // The last delay_ frames of input, then room for one block.
    std::vector<float> pastRe_;
    std::vector<float> pastIm_;
    int quietFrames_ = 0;
};

}  // namespace ditmora::band
