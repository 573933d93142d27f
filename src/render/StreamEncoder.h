#pragma once

#include <cstdint>
#include <vector>

namespace ditmora::render {

// An encoder the file writer drives itself, for formats whose encoder needs
// settings libsndfile does not reach: 16-bit frames in (interleaved when
// stereo), the file's bytes out.
class StreamEncoder {
public:
    virtual ~StreamEncoder() = default;

    virtual bool start(int sampleRate, int channels) = 0;
    // The bytes `count` frames complete, in `out` (cleared first).
    virtual bool encode(const std::int16_t* frames, int count, std::vector<unsigned char>& out) = 0;
    // What the encoder still holds, in `out` (cleared first).
    virtual bool finish(std::vector<unsigned char>& out) = 0;
    // Bytes to write over the start of the file once finished (none by default).
    virtual std::vector<unsigned char> headerRewrite() { return {}; }
};

}  // namespace ditmora::render
