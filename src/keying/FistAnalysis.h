#pragma once

#include "keying/KeyedDecoder.h"

#include <cstddef>
#include <vector>

#include "morse/Timing.h"

namespace ditmora::keying {

// Lengths in units of the set speed (1.0 = one unit at the set WPM).
struct LengthStats {
    int count = 0;
    double mean = 0.0;
    double spread = 0.0;  // standard deviation
};

// One character as it was keyed.
struct CharacterFist {
    char32_t character = 0;
    std::string pattern;
    // Mean deviation of its marks and inner gaps from their ideal lengths at
    // the sender's own unit, in percent: the shape, apart from the speed.
    double offPercent = 0.0;
};

struct FistReport {
    LengthStats dit;           // ideal 1
    LengthStats dah;           // ideal 3
    LengthStats elementGap;    // ideal 1
    LengthStats characterGap;  // ideal 3
    LengthStats wordGap;       // ideal 7
    double dahDitRatio = 0.0;  // ideal 3
    // PARIS-equivalent speed over the whole sending, gaps included.
    double wpm = 0.0;
    // The speed of the elements alone, from the sender's own unit.
    double elementWpm = 0.0;
    std::vector<CharacterFist> characters;  // in the order sent
};

// The fist of a sitting keyed at `wpm`: the key line's edges and what the
// decoder made of them (its characters give which mark was a dit or a dah).
FistReport analyseFist(const std::vector<KeyEdge>& edges, const std::vector<Decoded>& decoded, double wpm,
                       int sampleRate = morse::kSampleRateHz);

// The characters sent worst: each character's mean deviation over all the
// times it was sent, worst first, at most `count`.
std::vector<CharacterFist> worstCharacters(const FistReport& report, std::size_t count);

}  // namespace ditmora::keying
