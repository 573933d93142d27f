#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "band/Ziggurat.h"

namespace ditmora::band {

// SplitMix64: turns one 64-bit seed into well-mixed, independent-looking words.
// Used to seed each piece of the chain from the chain's one seed, so adding a
// station never changes the noise another piece draws.
constexpr std::uint64_t splitMix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The seed of stream `stream` of the generator seeded with `seed`.
constexpr std::uint64_t deriveSeed(std::uint64_t seed, std::uint64_t stream)
{
    std::uint64_t state = seed ^ (stream * 0xD1B54A32D192ED03ull);
    splitMix64(state);
    return splitMix64(state);
}

// xoshiro256+ with Gaussian and exponential draws: fast enough to draw a fresh
// Gaussian for every output frame, and the same sequence on every machine for
// the same seed (no std:: distribution, whose algorithms differ between
// standard libraries).
class BandRandom {
public:
    explicit BandRandom(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed)
    {
        std::uint64_t sm = seed;
        for (auto& word : s_)
            word = splitMix64(sm);
    }

    std::uint64_t next()
    {
        const std::uint64_t result = s_[0] + s_[3];
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = (s_[3] << 45) | (s_[3] >> 19);
        return result;
    }

    // Uniform in [0, 1), 53 bits.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform in (0, 1]: safe to take the logarithm of.
    double uniformPositive() { return static_cast<double>((next() >> 11) + 1) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

    // Standard normal (the ziggurat).
    double gauss()
    {
        return zigguratNormal(ZigguratTables::get(), [this] { return next(); }, [this] { return uniform(); });
    }

    // Exponential with mean 1.
    double exponential() { return -std::log(uniformPositive()); }

private:
    std::uint64_t s_[4]{};
};

}  // namespace ditmora::band
