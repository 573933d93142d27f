#pragma once

#include <QString>

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::player {

class StepScheduler;

// What the character player reads and calls while it sounds a character. Every
// value is read at the moment the character is made, so a control changed while
// a text plays counts from the next character on.
class CharControls {
public:
    virtual ~CharControls() = default;

    virtual audio::AudioEngine& engine() = 0;
    // The visible steps, each run as its sound is heard.
    virtual StepScheduler& steps() = 0;
    virtual bool stopRequested() const = 0;

    virtual int speedWpm() const = 0;
    virtual int toneFrequency() const = 0;
    // Multiplier of the noise amplitude, read by every noise buffer fill.
    virtual double noiseGain() const = 0;
    // The straight-key weighting, 0 for perfect keying.
    virtual int straightKeyWeight() const = 0;
    // The noise (QRN) level mixed into the tone.
    virtual int noiseLevel() const = 0;
    // Whether the dit-dah line is wanted (checked and available).
    virtual bool ditDahWanted() const = 0;
    // The dit-dah line: a character's dots and dashes, shown or kept hidden.
    virtual void showDitDah(const QString& caption, bool visible) = 0;
    virtual void hideDitDah() = 0;
};

}  // namespace ditmora::player
