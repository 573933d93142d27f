#pragma once

#include "render/NoiseStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ditmora::render {

class SampleSink;

// The mixer of a render: what the engine's voices would play, one after another
// on one timeline, mixed as the engine mixes them (tone and speech on both
// channels, the static beneath, the output gain last) and handed to a sink in
// blocks. Nothing is kept beyond one block, so an hour costs no more memory
// than a second.
class RenderMixer {
public:
    RenderMixer(SampleSink& sink, int noiseLevel, std::uint32_t noiseSeed, std::uint16_t gain);
    ~RenderMixer();

    // One character's tone buffer (8-bit unsigned, silence 127). The static, if
    // any, starts with the first character, as the players start it.
    void tone(const std::vector<std::uint8_t>& samples);
    // A piece of standard keying (16-bit mono, on the mixer's scale).
    void tone(const std::vector<std::int16_t>& samples);
    // A pause.
    void silence(std::int64_t frames);
    // A spoken sentence (16-bit mono). The static halts while it is said.
    void speech(const std::vector<std::int16_t>& samples);

    // Frames handed to the sink so far.
    std::int64_t frames() const { return frames_; }
    // True once the sink refused a block: nothing more is written.
    bool failed() const { return failed_; }

private:
    enum class Source { Tone, Tone16, Silence, Speech };
    void startNoise();
    void mix(Source source, const void* samples, std::int64_t frames);

    SampleSink& sink_;
    std::uint16_t gain_;
    int noiseLevel_;
    std::uint32_t noiseSeed_;
    std::optional<NoiseStream> noise_;
    std::vector<std::int32_t> accumulator_;
    std::vector<std::int16_t> out_;
    std::int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace ditmora::render
