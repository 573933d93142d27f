#pragma once

#include "render/StreamEncoder.h"

#include <cstdint>
#include <vector>

struct lame_global_struct;

namespace ditmora::render {

// MP3 through LAME directly, at a constant rate. libsndfile's MP3 writer
// leaves LAME at its slow, near-best search, which a sine tone and silence do
// not need; LAME's quality 7 encodes a lesson about twice as fast and keeps the
// tone clean (checked by decoding it). LAME's Info frame carries the encoder
// delay and padding, so decoders give back the exact length.
class Mp3Encoder final : public StreamEncoder {
public:
    Mp3Encoder() = default;
    ~Mp3Encoder() override;
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    static constexpr int kBitrateKbps = 64;
    static constexpr int kQuality = 7;

    bool start(int sampleRate, int channels) override;
    bool encode(const std::int16_t* frames, int count, std::vector<unsigned char>& out) override;
    bool finish(std::vector<unsigned char>& out) override;
    // The Info frame, over the first frame LAME left for it.
    std::vector<unsigned char> headerRewrite() override;

private:
    lame_global_struct* lame_ = nullptr;
    int channels_ = 1;
    std::vector<std::int16_t> left_;
    std::vector<std::int16_t> right_;
};

}  // namespace ditmora::render
