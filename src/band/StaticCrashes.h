#pragma once

#include "band/BandRandom.h"

#include <array>
#include <cstdint>

namespace ditmora::band {

// Atmospheric static (QRN) as a receiver hears it: crashes that start at once
// and die away in 5 to 40 ms, arriving at random (Poisson) at a set rate, a
// good share of them followed by a rattle of a few more within tens of
// milliseconds. Each crash is broadband noise under its decaying envelope;
// their strengths spread over about +-5 dB around the set level.
class StaticCrashes {
public:
    // rms: a typical crash's rms amplitude at its start; rate: crashes (with
    // their rattles) per second.
    StaticCrashes(double rms, double ratePerSecond, std::uint64_t seed);

    void addInto(float* x, int n);

private:
    struct Crash {
        double amplitude = 0.0;
        double decay = 0.0;  // per frame
    };
    void start();
    void scheduleNext();

    static constexpr int kMaxCrashes = 8;
    double rms_;
    double rate_;
    BandRandom rng_;
    std::array<Crash, kMaxCrashes> crashes_{};
    int active_ = 0;
    std::int64_t untilNext_ = 0;  // frames until the next crash starts
    int rattleLeft_ = 0;          // follow-ups still due in this burst
    double rattleScale_ = 1.0;
};

}  // namespace ditmora::band
