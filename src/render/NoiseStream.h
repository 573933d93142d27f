#pragma once

#include "common/Random.h"

#include <cstdint>
#include <vector>

namespace ditmora::render {

// The static ("QRN") of the noise output as a stream: the same generator in
// buffers of 2048 frames, the first four filled at the level's gain and each
// later one at a gain drawn afresh, as the housekeeping tick redraws it while a
// set plays. Seeded, so the same seed gives the same static.
class NoiseStream {
public:
    NoiseStream(int level, std::uint32_t seed);

    // Adds the next `frames` frames of static to a stereo accumulator.
    void addInto(std::int32_t* stereo, int frames);

private:
    void refill();

    int level_;
    Random rng_;
    std::vector<std::int16_t> buffer_;
    int filled_ = 0;
    int readFrame_;
};

}  // namespace ditmora::render
