#include "audio/MixBlock.h"

#include <algorithm>

namespace ditmora::audio {

namespace {

std::int16_t scaled(std::int32_t v, std::uint16_t gain)
{
    const std::int64_t s = static_cast<std::int64_t>(v) * gain / 65535;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(s, -32768, 32767));
}

}  // namespace

void applyGain(const std::int32_t* stereo, std::int16_t* out, int frames, MasterGain gain)
{
    if (gain.left == 65535 && gain.right == 65535) {
        // Unity (a file, or full volume): the same samples without the 64-bit
        // scaling, which was a few per cent of writing an Ogg file.
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(stereo[i], -32768, 32767));
        return;
    }
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = scaled(stereo[2 * i], gain.left);
        out[2 * i + 1] = scaled(stereo[2 * i + 1], gain.right);
    }
}

}  // namespace ditmora::audio
