#pragma once

#include <cstdint>
#include <vector>

struct lame_global_struct;

namespace ditmora::render {

// MP3 through LAME directly, at a constant rate. libsndfile's MP3 writer
// leaves LAME at its slow, near-best search, which a sine tone and silence do
// not need; LAME's quality 7 encodes a lesson about twice as fast and keeps the
// tone clean (checked by decoding it). LAME's Info frame carries the encoder
// delay and padding, so decoders give back the exact length.
class Mp3Encoder {
public:
    Mp3Encoder() = default;
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder&) = delete;
    Mp3Encoder& operator=(const Mp3Encoder&) = delete;

    static constexpr int kBitrateKbps = 64;
    static constexpr int kQuality = 7;

    bool start(int sampleRate, int channels);
    // Interleaved 16-bit frames in; the MP3 bytes they complete out (appended
    // to `out`, which is cleared first).
    bool encode(const std::int16_t* frames, int count, std::vector<unsigned char>& out);
    // What the encoder still holds.
    bool finish(std::vector<unsigned char>& out);
    // The Info frame to write over the file's first frame once finished.
    std::vector<unsigned char> infoFrame();

private:
    lame_global_struct* lame_ = nullptr;
    int channels_ = 1;
    std::vector<std::int16_t> left_;
    std::vector<std::int16_t> right_;
};

}  // namespace ditmora::render
