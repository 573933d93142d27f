#pragma once

#include "render/StreamEncoder.h"

#include <memory>

namespace ditmora::render {

// Ogg Vorbis through libvorbis directly. Going through libsndfile costs some
// 6 % more time for the same stream (a conversion and a copy of every sample),
// and Vorbis analysis is nearly all of what writing an Ogg file costs.
class VorbisEncoder final : public StreamEncoder {
public:
    VorbisEncoder();
    ~VorbisEncoder() override;
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // Quality 0.7: at libvorbis's usual 0.4 a tone decodes at only 14 dB SNR,
    // here at about 30 dB, for some 30 kbit/s of file and no measurable time.
    static constexpr float kQuality = 0.7F;

    bool start(int sampleRate, int channels) override;
    bool encode(const std::int16_t* frames, int count, std::vector<unsigned char>& out) override;
    bool finish(std::vector<unsigned char>& out) override;

private:
    // Hands the encoder what it was given (or the end of the stream, with no
    // frames) and appends the pages it completes.
    bool drain(std::vector<unsigned char>& out, bool flushAll);

    struct State;
    std::unique_ptr<State> state_;
    int channels_ = 1;
    std::vector<unsigned char> headers_;
};

}  // namespace ditmora::render
