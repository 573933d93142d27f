#pragma once

#include <cstdint>

namespace ditmora::speech {

// Brings the synthesised speech up to the loudness of a tone at the same volume.
//
// espeak-ng speaks about 17 dB (RMS) below a full-scale tone, with peaks 15 dB
// above its own RMS: scaled up plainly it would clip long before it matched the
// tone. So the level is evened out first: a peak follower (instant attack, 10 ms
// release) sets a gain that brings each moment's peaks to a common level, at
// most 30 dB up, and a tanh curve then rounds off what goes beyond, so that no
// sample ever reaches full scale and nothing is cut flat. The names come out
// within about 2 dB of the tone.
//
// It works piece by piece on a sentence as it is synthesised, with no look-ahead,
// so the first words are placed as soon as they are made. One per sentence.
class SpeechLevel {
public:
    // The largest value a levelled sample can take, below 16-bit full scale.
    static constexpr double kCeiling = 32000.0;

    // Levels `count` mono 16-bit samples in place.
    void process(std::int16_t* samples, int count);

private:
    double envelope_ = 0.0;
};

}  // namespace ditmora::speech
