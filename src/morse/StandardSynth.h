#pragma once

#include "morse/StandardTiming.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ditmora::morse {

inline constexpr double kMinRiseMs = 1.0;
inline constexpr double kMaxRiseMs = 15.0;
inline constexpr double kDefaultRiseMs = 5.0;

struct SynthOptions {
    int frequency = 600;           // Hz, the main window's pitch
    double riseMs = kDefaultRiseMs;  // silence to full level, 1..15 ms
    int sampleRate = 22050;        // the mixer's rate
    // Full level: the classic synthesis peaks at 127 x 256 on the mixer's scale,
    // so both sound equally loud.
    std::int16_t peak = 127 * 256;
};

// Held to 1..15 ms; NaN gives the default.
double clampRiseMs(double ms);

// Renders key-downs as a 16-bit mono sine with raised-cosine edges. Each edge
// takes the rise time from silence to full level and has its 50 % point on the
// key-down's boundary, so the tone is heard exactly as long as the timing says.
// The sine runs on the absolute sample index (phase-continuous across pieces).
class StandardSynth {
public:
    explicit StandardSynth(SynthOptions options);

    const SynthOptions& options() const { return options_; }
    // The rise time in samples, and half of it (how far an edge reaches either
    // side of its boundary). Never more than `maxRise` given to the constructor
    // of a keyer: edges of neighbouring tones never overlap.
    double riseSamples() const { return rise_; }
    double halfRise() const { return rise_ / 2.0; }

    // The envelope (0..1) of one key-down at sample position t.
    double envelope(const ToneSpan& tone, double t) const;

    // Writes samples [first, first + count) of the given key-downs to out
    // (silence where no tone sounds). Tones are in time order.
    void render(const std::vector<ToneSpan>& tones, std::int64_t first, std::int64_t count,
                std::int16_t* out) const;

    // First sample an edge of this tone touches, and one past the last.
    std::int64_t firstSample(const ToneSpan& tone) const;
    std::int64_t endSample(const ToneSpan& tone) const;

    // Limits the rise to at most `samples` (so that it fits inside a unit).
    void limitRise(double samples);

private:
    SynthOptions options_;
    double rise_;
    std::vector<double> sineTable_;  // one period of sample-rate entries
};

// One character's sound, ready for the tone voice: from where the piece before
// ended to the end of this character's last falling edge. Pieces placed back to
// back on the clock give the exact keying; a pause placed between them is told to
// the keyer (silence()) so the gaps stay exact.
struct KeyedPiece {
    std::vector<std::int16_t> samples;
    std::int64_t first = 0;      // absolute sample index of samples[0]
    std::int64_t toneStart = 0;  // offset of the first edge's first sample (== size when silent)
    std::string ditDah;
};

// Standard keying, one character at a time.
class StandardKeyer {
public:
    StandardKeyer(StandardSpeed speed, SynthOptions options);

    KeyedPiece character(MorseWord word);
    void wordSpace();
    // A pause of whole samples placed on the clock after the last piece.
    void silence(std::int64_t samples);
    // The first character follows one keyed before this keyer (at another
    // speed): its piece starts with the gap due after a character.
    void continueText() { timeline_.continueText(); }

    // Silence up to where the next character would start. A live player never
    // needs it (each piece carries the gap before it); a file or a text that
    // ends wants the last gap too.
    KeyedPiece tail();

    std::int64_t emitted() const { return emitted_; }
    const KeyingTimeline& timeline() const { return timeline_; }
    const StandardSynth& synth() const { return synth_; }

private:
    KeyedPiece renderUpTo(std::int64_t end);

    StandardSynth synth_;
    KeyingTimeline timeline_;
    std::int64_t emitted_ = 0;
};

// Standard timing for the main window's players: off by default; the character
// speed is the main window's own speed box.
struct StandardChoice {
    bool enabled = false;
    double effectiveWpm = 0.0;  // 0: the same as the character speed
    Spacing spacing = Spacing::Farnsworth;
    double riseMs = kDefaultRiseMs;

    // The speeds at character speed c.
    StandardSpeed speedAt(double characterWpm) const
    {
        const double s = effectiveWpm > 0.0 ? effectiveWpm : characterWpm;
        return clampSpeed({characterWpm, s, spacing});
    }
};

// A whole text: letters, figures and signs of the Morse table (any case), a space
// for a word gap; anything else is skipped.
struct RenderedText {
    std::vector<std::int16_t> samples;
    std::vector<ToneSpan> tones;             // all key-downs, in samples
    std::vector<KeyedCharacter> characters;  // one per coded character
};
RenderedText renderText(std::string_view text, StandardSpeed speed, SynthOptions options);

// The character code of a text byte as the Morse table knows it: upper-cased.
int morseCode(char ch);

}  // namespace ditmora::morse
