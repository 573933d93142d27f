/*
 * Lays tone, silence and speech end to end on one timeline. Each call is cut into stereo blocks of
 * at most 4096 frames, and the static is added beneath every block except speech. The output gain
 * is applied last and each block goes to the sink. The static starts on the first tone and then
 * runs for the rest of the render. After the sink refuses a block, no further calls write
 * anything.
 */
#include "render/RenderMixer.h"

#include "audio/MixBlock.h"
#include "audio/ToneTrack.h"
#include "render/SampleSink.h"

#include <algorithm>

namespace ditmora::render {

namespace {

// Both buffers hold twice this many values, for interleaved left and right samples.
constexpr int kBlockFrames = 4096;

}  // namespace

RenderMixer::RenderMixer(SampleSink& sink, int noiseLevel, std::uint32_t noiseSeed, std::uint16_t gain)
    : sink_(sink), gain_(gain), noiseLevel_(noiseLevel), noiseSeed_(noiseSeed),
      accumulator_(2 * kBlockFrames), out_(2 * kBlockFrames)
{
}

RenderMixer::~RenderMixer() = default;

// Only the tone calls start the static, so silence or speech before the first character is written
// without it.
void RenderMixer::startNoise()
{
    // Level 0 is silent static: all zeros, so it is left out.
    if (!noise_ && noiseLevel_ > 0)
        noise_.emplace(noiseLevel_, noiseSeed_);
}

void RenderMixer::tone(const std::vector<std::uint8_t>& samples)
{
    startNoise();
    mix(Source::Tone, samples.data(), std::int64_t(samples.size()));
}

void RenderMixer::tone(const std::vector<std::int16_t>& samples)
{
    startNoise();
    mix(Source::Tone16, samples.data(), std::int64_t(samples.size()));
}

// Zero or negative frames write nothing, as the loop needs a positive remainder.
void RenderMixer::silence(std::int64_t frames)
{
    mix(Source::Silence, nullptr, frames);
}

void RenderMixer::speech(const std::vector<std::int16_t>& samples)
{
    mix(Source::Speech, samples.data(), std::int64_t(samples.size()));
}

void RenderMixer::mix(Source source, const void* samples, std::int64_t frames)
{
    std::int64_t done = 0;
    // After a refused block the rest of this call and every later call is dropped and not counted.
    while (frames - done > 0 && !failed_) {
        const int n = int(std::min<std::int64_t>(frames - done, kBlockFrames));
        std::int32_t* acc = accumulator_.data();
        switch (source) {
        case Source::Tone: {
            const auto* tone = static_cast<const std::uint8_t*>(samples) + done;
            for (int i = 0; i < n; ++i)
                acc[2 * i] = acc[2 * i + 1] = audio::toneSampleToPcm(tone[i]);
            break;
        }
        case Source::Tone16:
        case Source::Speech: {
            const auto* voice = static_cast<const std::int16_t*>(samples) + done;
            for (int i = 0; i < n; ++i)
                acc[2 * i] = acc[2 * i + 1] = voice[i];
            break;
        }
        case Source::Silence:
            std::fill_n(acc, 2 * n, 0);
            break;
        }
        // Speech pauses the static, as the window's speech does.
        if (noise_ && source != Source::Speech)
            noise_->addInto(acc, n);
        // Mixing happens in 32 bits so tone plus static can exceed the 16-bit range before
        // `applyGain` writes the 16-bit block.
        audio::applyGain(acc, out_.data(), n, audio::MasterGain{gain_, gain_});
        if (!sink_.write(out_.data(), n))
            failed_ = true;
        // The block the sink refused is still counted in `frames_`.
        frames_ += n;
        done += n;
    }
}

}  // namespace ditmora::render
