#pragma once

#include <cstdint>

namespace ditmora {
class Random;
}

namespace ditmora::morse {

// Frames per second of every sound the program makes: the mixer, both
// syntheses, the files it writes.
inline constexpr int kSampleRateHz = 22050;
inline constexpr int kSampleRate = kSampleRateHz;
// Frames of one Morse unit at 1 WPM: a unit lasts 1.2 s / wpm.
inline constexpr double kFramesPerUnitAt1Wpm = 1.2 * kSampleRateHz;
inline constexpr std::uint8_t kSilence = 127;

// Unit length in ms for a speed in words per minute: round(1200 / wpm), ties to even.
std::int64_t UnitLength(int wpm);

// Samples of one unit: unit * 22050 div 1000.
std::int64_t samplesPerUnit(std::int64_t unitMs);

// The players' own pause in ms after a character in Each Char mode, and after
// a word and an item in Whole Text mode, for the Separation box's value. The
// classic keying's word space is made of it (Separation 1 is its plain word
// space). Standard keying already keys the whole word gap, so there each step
// above 1 adds a pause the user asked for, and 1 adds nothing: the effective
// speed set is the effective speed heard.
std::int64_t separationPauseMs(std::int64_t unitMs, bool eachChar, int separation, bool standardKeying);

// The effective speed heard in standard keying when every word also gets the
// Separation box's extra pause (a PARIS word takes 60 / effective seconds).
double heardEffectiveWpm(double effectiveWpm, int classicWpm, int separation);

// Straight-key simulation for one character, strength S = 0..100.
struct ElementMultipliers {
    int dot = 1;   // 1 + round(Random(S) / 100)
    int dash = 3;  // 3 + round(3 * S / 100)
};
ElementMultipliers straightKeyMultipliers(int strength, Random& rng);

}  // namespace ditmora::morse
