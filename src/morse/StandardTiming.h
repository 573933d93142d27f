#pragma once

#include "morse/MorseTable.h"
#include "morse/Timing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ditmora::morse {

// Standard keying timing: a unit of exactly 1.2 / c seconds at character speed c,
// dit 1, dah 3, gaps of 1, 3 and 7 units, every boundary on a fractional sample
// position. Slower effective speeds stretch the gaps only.
//
// Kept apart from Timing.h, whose whole-millisecond units the classic players
// depend on byte for byte.

inline constexpr double kStandardMinWpm = 5.0;
inline constexpr double kStandardMaxWpm = 60.0;

enum class Spacing {
    // ARRL: character and word gaps stretched in the ratio 3 : 7.
    Farnsworth,
    // Characters and character gaps at full speed; only the word gap stretched.
    Wordsworth,
};

struct StandardSpeed {
    double characterWpm = 20.0;  // c, 5..60
    double effectiveWpm = 20.0;  // s, 5..c
    Spacing spacing = Spacing::Farnsworth;
};

// Lengths in seconds.
struct StandardLengths {
    double unit = 0.06;          // dit and the gap inside a character
    double characterGap = 0.18;  // between characters of a word
    double wordGap = 0.42;       // between words
};

// c is held to 5..60 and s to 5..c, so any input gives usable lengths.
StandardSpeed clampSpeed(StandardSpeed speed);

// Farnsworth by the ARRL formula: ta = (60 c - 37.2 s) / (s c) seconds of added
// time per word, a character gap of 3 ta / 19 and a word gap of 7 ta / 19.
// Wordsworth: the word gap takes what PARIS lacks of 60 / s seconds. At s = c both
// are the plain 3 and 7 units.
StandardLengths standardLengths(StandardSpeed speed);

// One key-down on the sample axis: the 50 % points of its rising and falling
// edges, in fractional samples.
struct ToneSpan {
    double start = 0.0;
    double end = 0.0;
};

// Where one character lies in the keying.
struct KeyedCharacter {
    int firstTone = 0;        // index into KeyingTimeline::tones()
    int toneCount = 0;        // 0 for a character without code
    double start = 0.0;       // its first rising edge (or where it would be)
    double end = 0.0;         // its last falling edge
    std::string ditDah;       // "DIDAH" for A, as the dit-dah line shows it
};

// Lays characters out one after another. Each boundary is computed from counts of
// whole units, character gaps, word gaps and outside pauses, never by adding
// rounded lengths, so nothing drifts over a text of any length.
class KeyingTimeline {
public:
    // origin: the sample position of the first rising edge.
    explicit KeyingTimeline(StandardSpeed speed, int sampleRate = kSampleRateHz, double origin = 0.0);

    // Appends a character, after the gap that is due (none before the first).
    // A word without code adds no tone and no gap.
    KeyedCharacter addCharacter(MorseWord word);
    // The gap before the next character becomes a word gap; a second space in a
    // row adds another word gap.
    void addWordSpace();
    // An outside pause of whole samples (the main window's separation), added to
    // whatever gap comes next.
    void addSilence(std::int64_t samples);

    const std::vector<ToneSpan>& tones() const { return tones_; }
    // The end of the last falling edge's 50 % point (the origin before any tone).
    double lastEdge() const { return lastEdge_; }
    // Where the next character's first rising edge would go now.
    double nextStart() const;
    // Goes on from a character that is not part of this timeline (the speed
    // changed mid-text): the first character added gets a gap before it.
    void continueText() { started_ = true; }
    // Drops tones before index `keep` (already rendered); indices shift down.
    void dropTonesBefore(int keep);

    double unitSamples() const { return unit_; }
    double characterGapSamples() const { return charGap_; }
    double wordGapSamples() const { return wordGap_; }

private:
    double position() const;

    double origin_;
    double unit_;
    double charGap_;
    double wordGap_;
    // Counts since the origin: the position is a sum of exact products.
    std::int64_t units_ = 0;
    std::int64_t charGaps_ = 0;
    std::int64_t wordGaps_ = 0;
    std::int64_t silence_ = 0;
    bool started_ = false;
    int pendingWordGaps_ = 0;
    std::vector<ToneSpan> tones_;
    double lastEdge_;
};

}  // namespace ditmora::morse
