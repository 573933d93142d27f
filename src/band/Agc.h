#pragma once

namespace ditmora::band {

// The receiver's automatic gain control: it follows the output's peak level,
// rising toward a louder signal with the attack time and falling back with the
// release time, and sets the gain that brings that level to the target. The
// gain never rises past maxGain, so in a quiet band the noise is not lifted
// without end.
//
// The peak is taken over the last 5.8 ms (the highest |x| of four stretches of
// 32 frames, at least one period of any tone above 172 Hz), so a steady tone
// gives a steady level: the gain settles exactly, without a ripple or a bias
// from the tone's own cycle.
class Agc {
public:
    Agc(double target, double attackMs, double releaseMs, double maxGain);

    void process(float* x, int n);

    // The gain it applies now.
    double gain() const;

private:
    double target_;
    double attack_;   // per-frame smoothing toward a higher level
    double release_;  // per-frame decay toward a lower one
    double maxGain_;
    double level_;
    static constexpr int kStretch = 32;
    static constexpr int kStretches = 4;
    float stretchPeak_[kStretches] = {};
    int stretch_ = 0;       // the one being filled
    int inStretch_ = 0;     // frames in it so far
    float earlierPeak_ = 0.0f;  // of the other three
};

}  // namespace ditmora::band
