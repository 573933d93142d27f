#pragma once

#include <cstdint>
#include <vector>

namespace ditmora::speech {

// Converts a stream of 16-bit mono samples from one rate to another by linear
// interpolation, piece by piece: the result does not depend on how the input is
// cut into pieces. At equal rates the samples pass through unchanged.
class Resampler {
public:
    Resampler(int fromRate, int toRate);

    // Appends the converted samples of the next piece to `out`.
    void push(const std::int16_t* samples, int count, std::vector<std::int16_t>& out);

private:
    int from_;
    int to_;
    // Position of the next output sample, in input samples counted from the
    // last sample of the previous piece (index -1 below), scaled by `to_`.
    std::int64_t next_ = 0;
    std::int16_t last_ = 0;
    bool haveLast_ = false;
};

}  // namespace ditmora::speech
