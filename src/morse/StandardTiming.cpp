#include "morse/StandardTiming.h"

#include <algorithm>
#include <cmath>

namespace ditmora::morse {

namespace {

// PARIS: 31 units of elements and element gaps, 4 character gaps, 1 word gap;
// 50 units in all at the plain spacing.
constexpr double kParisElementUnits = 31.0;
constexpr double kParisUnitsBeforeWordGap = 43.0;  // 31 + 4 x 3

}  // namespace

StandardSpeed clampSpeed(StandardSpeed speed)
{
    // NaN compares false everywhere; treat it as the slowest speed, not as garbage.
    if (!(speed.characterWpm >= kStandardMinWpm))
        speed.characterWpm = kStandardMinWpm;
    speed.characterWpm = std::min(speed.characterWpm, kStandardMaxWpm);
    if (!(speed.effectiveWpm >= kStandardMinWpm))
        speed.effectiveWpm = kStandardMinWpm;
    speed.effectiveWpm = std::min(speed.effectiveWpm, speed.characterWpm);
    return speed;
}

StandardLengths standardLengths(StandardSpeed speed)
{
    speed = clampSpeed(speed);
    const double c = speed.characterWpm;
    const double s = speed.effectiveWpm;
    StandardLengths lengths;
    lengths.unit = 1.2 / c;
    if (speed.spacing == Spacing::Farnsworth) {
        const double ta = (60.0 * c - 37.2 * s) / (s * c);
        lengths.characterGap = 3.0 * ta / 19.0;
        lengths.wordGap = 7.0 * ta / 19.0;
    } else {
        lengths.characterGap = 3.0 * lengths.unit;
        lengths.wordGap = 60.0 / s - kParisUnitsBeforeWordGap * lengths.unit;
    }
    static_assert(kParisElementUnits + 4 * 3 == kParisUnitsBeforeWordGap);
    return lengths;
}

KeyingTimeline::KeyingTimeline(StandardSpeed speed, int sampleRate, double origin)
    : origin_(origin), lastEdge_(origin)
{
    const StandardLengths lengths = standardLengths(speed);
    unit_ = lengths.unit * sampleRate;
    charGap_ = lengths.characterGap * sampleRate;
    wordGap_ = lengths.wordGap * sampleRate;
}

double KeyingTimeline::position() const
{
    return origin_ + static_cast<double>(units_) * unit_ + static_cast<double>(charGaps_) * charGap_ +
           static_cast<double>(wordGaps_) * wordGap_ + static_cast<double>(silence_);
}

double KeyingTimeline::nextStart() const
{
    if (!started_)
        return position();
    if (pendingWordGaps_ > 0)
        return position() + pendingWordGaps_ * wordGap_;
    return position() + charGap_;
}

KeyedCharacter KeyingTimeline::addCharacter(MorseWord word)
{
    KeyedCharacter keyed;
    keyed.firstTone = static_cast<int>(tones_.size());
    const int count = elementCount(word);
    if (count == 0) {
        keyed.start = keyed.end = nextStart();
        return keyed;
    }
    if (started_) {
        if (pendingWordGaps_ > 0)
            wordGaps_ += pendingWordGaps_;
        else
            ++charGaps_;
    }
    pendingWordGaps_ = 0;
    started_ = true;
    keyed.start = position();
    for (int i = 1; i <= count; ++i) {
        const bool dash = isDash(word, i);
        ToneSpan span;
        span.start = position();
        units_ += dash ? 3 : 1;
        span.end = position();
        tones_.push_back(span);
        if (i < count) {
            ++units_;  // the gap inside the character
            keyed.ditDah += dash ? "DA" : "DI";
        } else {
            keyed.ditDah += dash ? "DAH" : "DIT";
        }
    }
    keyed.toneCount = count;
    keyed.end = lastEdge_ = position();
    return keyed;
}

void KeyingTimeline::addWordSpace()
{
    if (started_)
        ++pendingWordGaps_;
}

void KeyingTimeline::addSilence(std::int64_t samples)
{
    if (samples > 0)
        silence_ += samples;
}

void KeyingTimeline::dropTonesBefore(int keep)
{
    keep = std::clamp(keep, 0, static_cast<int>(tones_.size()));
    tones_.erase(tones_.begin(), tones_.begin() + keep);
}

}  // namespace ditmora::morse
