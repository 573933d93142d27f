#include "render/NoiseStream.h"

#include "audio/AudioEngine.h"
#include "audio/NoiseFill.h"

#include <algorithm>

namespace ditmora::render {

namespace {

constexpr int kValues = audio::kNoiseBufferBytes / 2;
constexpr int kFrames = kValues / 2;

}  // namespace

NoiseStream::NoiseStream(int level, std::uint32_t seed)
    : level_(level), rng_(seed), buffer_(kValues, 0), readFrame_(kFrames)
{
}

void NoiseStream::refill()
{
    // The output starts with all its buffers filled at once, at the gain the
    // level sets; every refill after that comes when the tick has redrawn it.
    const double gain = filled_ < audio::kNoiseBufferCount ? audio::NoiseGainForLevel(level_)
                                                           : audio::DrawNoiseGain(level_, rng_);
    audio::FillNoise(buffer_.data(), audio::kNoiseBufferBytes, 0, filled_, gain, rng_);
    ++filled_;
    readFrame_ = 0;
}

void NoiseStream::addInto(std::int32_t* stereo, int frames)
{
    while (frames > 0) {
        if (readFrame_ == kFrames)
            refill();
        const int n = std::min(frames, kFrames - readFrame_);
        const std::int16_t* from = buffer_.data() + 2 * readFrame_;
        for (int i = 0; i < 2 * n; ++i)
            stereo[i] += from[i];
        stereo += 2 * n;
        readFrame_ += n;
        frames -= n;
    }
}

}  // namespace ditmora::render
