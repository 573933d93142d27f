#pragma once

#include "band/FadingPath.h"
#include "band/KeyEnvelope.h"
#include "band/KeyQueue.h"

#include <cstdint>
#include <vector>

namespace ditmora::band {

// What makes one station heard in the band.
struct SignalSpec {
    double frequencyHz = 600.0;  // its tone in the receiver (the pitch plus its offset)
    double peak = 32512.0;       // key-down amplitude on the mixer's 16-bit scale
    FadingChannel fading;        // its own path
    double riseMs = 5.0;         // its keying edges
};

// A keyed station as a source of samples: a complex tone shaped by the key's
// envelope, then faded on its own path. The keying comes from above as runs of
// key-down and key-up frames (keys()); a station with nothing keyed is silent
// and costs almost nothing.
class Signal {
public:
    Signal(const SignalSpec& spec, std::uint64_t seed, int keyCapacity = 256);

    KeyQueue& keys() { return keys_; }
    const SignalSpec& spec() const { return spec_; }

    // Adds the next n frames (analytic: real and imaginary parts) to the sum.
    void addInto(float* sumRe, float* sumIm, int n);

private:
    SignalSpec spec_;
    KeyQueue keys_;
    KeyEnvelope envelope_;
    FadingPath path_;
    double angle_ = 0.0;    // the oscillator's phase at the next frame
    double omega_ = 0.0;    // its turn per frame
    float laneStepRe_ = 1.0f;  // eight frames' turn as a unit phasor
    float laneStepIm_ = 0.0f;
    std::vector<float> level_;
    std::vector<float> re_;
    std::vector<float> im_;
};

}  // namespace ditmora::band
