#pragma once

namespace ditmora::band {

// The receiver's automatic gain control: it follows the output's peak level,
// rising toward a louder signal with the attack time and falling back with the
// release time, and sets the gain that brings that level to the target. The
// gain never rises past maxGain, so in a quiet band the noise is not lifted
// without end.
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
};

}  // namespace ditmora::band
