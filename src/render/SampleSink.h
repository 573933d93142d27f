#pragma once

#include <cstdint>

namespace ditmora::render {

// Where rendered sound goes: 16-bit stereo frames at 22050 Hz, block by block.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    // False when the frames could not be taken (a write error): rendering ends.
    virtual bool write(const std::int16_t* stereo, int frames) = 0;
};

}  // namespace ditmora::render
