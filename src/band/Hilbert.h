#pragma once

#include <vector>

namespace ditmora::band {

// The analytic signal of a real input: the input delayed by kDelay frames as
// the real part, its Hilbert transform (a Kaiser-windowed FIR of 2 kDelay + 1
// taps, every other one zero) as the imaginary part. Flat within 0.01 dB from
// 400 Hz to 10 kHz, which covers every pitch the players use (450-950 Hz), so a
// complex gain applied to it shifts the phase and scales the level of the tone
// and of its keying edges alike.
class Hilbert {
public:
    static constexpr int kDelay = 63;  // 2.9 ms at 22050 Hz

    Hilbert();

    // re[i] := input delayed, im[i] := its Hilbert transform, for n frames.
    // `in` may be the same array as `re`.
    void process(const float* in, float* re, float* im, int n);

    // re[i] := input delayed by kDelay frames, as process() gives it, when the
    // imaginary part is not needed.
    void delayOnly(const float* in, float* re, int n);

    void reset();

private:
    static constexpr int kTaps = 2 * kDelay + 1;
    static constexpr int kHistory = 2 * kDelay;
    std::vector<float> odd_;      // h[kDelay + 2j + 1] = -h[kDelay - 2j - 1], j = 0..
    std::vector<float> buffer_;   // kHistory frames of history, then the block
    int capacity_ = 0;
};

}  // namespace ditmora::band
