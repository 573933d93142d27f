#include "morse/StandardSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace ditmora::morse {

double clampRiseMs(double ms)
{
    if (std::isnan(ms))
        return kDefaultRiseMs;
    return std::clamp(ms, kMinRiseMs, kMaxRiseMs);
}

StandardSynth::StandardSynth(SynthOptions options) : options_(options)
{
    options_.riseMs = clampRiseMs(options_.riseMs);
    options_.sampleRate = std::max(options_.sampleRate, 1000);
    options_.frequency = std::clamp(options_.frequency, 0, options_.sampleRate / 2);
    rise_ = options_.riseMs * options_.sampleRate / 1000.0;
    // sin(2 pi f n / rate) depends only on (f n) mod rate, an exact integer: one
    // period of the table gives every sample without any phase drift.
    const int rate = options_.sampleRate;
    sineTable_.resize(static_cast<std::size_t>(rate));
    for (int k = 0; k < rate; ++k)
        sineTable_[static_cast<std::size_t>(k)] = std::sin(2.0 * std::numbers::pi * k / rate);
}

void StandardSynth::limitRise(double samples)
{
    if (samples > 0.0)
        rise_ = std::min(rise_, samples);
}

double StandardSynth::envelope(const ToneSpan& tone, double t) const
{
    const double h = halfRise();
    if (t <= tone.start - h || t >= tone.end + h)
        return 0.0;
    // Rising and falling edges are the same half cosine, mirrored; a tone shorter
    // than the rise (never at 5..60 WPM with 1..15 ms) peaks below full level.
    double level = 1.0;
    if (t < tone.start + h)
        level = std::min(level, 0.5 - 0.5 * std::cos(std::numbers::pi * (t - tone.start + h) / rise_));
    if (t > tone.end - h)
        level = std::min(level, 0.5 - 0.5 * std::cos(std::numbers::pi * (tone.end + h - t) / rise_));
    return level;
}

std::int64_t StandardSynth::firstSample(const ToneSpan& tone) const
{
    return static_cast<std::int64_t>(std::ceil(tone.start - halfRise()));
}

std::int64_t StandardSynth::endSample(const ToneSpan& tone) const
{
    // Samples strictly inside the edge; the one at its very end is silent anyway.
    return static_cast<std::int64_t>(std::ceil(tone.end + halfRise()));
}

void StandardSynth::render(const std::vector<ToneSpan>& tones, std::int64_t first, std::int64_t count,
                           std::int16_t* out) const
{
    std::fill(out, out + count, std::int16_t{0});
    const std::int64_t last = first + count;
    const double peak = options_.peak;
    const double h = halfRise();
    for (const ToneSpan& tone : tones) {
        const std::int64_t from = std::max(firstSample(tone), first);
        const std::int64_t to = std::min(endSample(tone), last);
        if (from >= to)
            continue;
        // Full level between the edges needs no envelope at all.
        const double fullFrom = tone.start + h;
        const double fullTo = tone.end - h;
        // sin(2 pi f n / rate) is the table at (f n) mod rate; the index steps by
        // the pitch each sample.
        const std::int64_t rate = options_.sampleRate;
        const std::int64_t step = options_.frequency;
        std::int64_t k = (step * (((from % rate) + rate) % rate)) % rate;
        for (std::int64_t n = from; n < to; ++n) {
            const double t = static_cast<double>(n);
            const double level = (t >= fullFrom && t <= fullTo) ? 1.0 : envelope(tone, t);
            const double v = std::lround(peak * level * sineTable_[static_cast<std::size_t>(k)]);
            k += step;
            if (k >= rate)
                k -= rate;
            std::int16_t& o = out[n - first];
            o = static_cast<std::int16_t>(std::clamp(o + v, -32768.0, 32767.0));
        }
    }
}

StandardKeyer::StandardKeyer(StandardSpeed speed, SynthOptions options)
    : synth_(options), timeline_(speed, synth_.options().sampleRate, 0.0)
{
    // Edges never reach into the neighbouring tone: at most one unit of rise.
    synth_.limitRise(timeline_.unitSamples());
    // The first edge starts at sample 0.
    timeline_ = KeyingTimeline(speed, synth_.options().sampleRate, synth_.halfRise());
}

KeyedPiece StandardKeyer::renderUpTo(std::int64_t end)
{
    KeyedPiece piece;
    piece.first = emitted_;
    const std::int64_t count = std::max<std::int64_t>(end - emitted_, 0);
    piece.samples.resize(static_cast<std::size_t>(count));
    synth_.render(timeline_.tones(), emitted_, count, piece.samples.data());
    piece.toneStart = count;
    for (const ToneSpan& tone : timeline_.tones()) {
        const std::int64_t at = synth_.firstSample(tone);
        if (at < end) {
            piece.toneStart = std::clamp<std::int64_t>(at - emitted_, 0, count);
            break;
        }
    }
    emitted_ += count;
    // Every tone so far ends inside what has been rendered.
    timeline_.dropTonesBefore(static_cast<int>(timeline_.tones().size()));
    return piece;
}

KeyedPiece StandardKeyer::character(MorseWord word)
{
    const KeyedCharacter keyed = timeline_.addCharacter(word);
    if (keyed.toneCount == 0) {
        KeyedPiece empty;
        empty.first = emitted_;
        return empty;
    }
    KeyedPiece piece = renderUpTo(synth_.endSample(timeline_.tones().back()));
    piece.ditDah = keyed.ditDah;
    return piece;
}

void StandardKeyer::wordSpace()
{
    timeline_.addWordSpace();
}

void StandardKeyer::silence(std::int64_t samples)
{
    if (samples <= 0)
        return;
    timeline_.addSilence(samples);
    emitted_ += samples;
}

KeyedPiece StandardKeyer::tail()
{
    const double next = timeline_.nextStart() - synth_.halfRise();
    return renderUpTo(std::max(static_cast<std::int64_t>(std::ceil(next)), emitted_));
}

int morseCode(char ch)
{
    return std::toupper(static_cast<unsigned char>(ch));
}

RenderedText renderText(std::string_view text, StandardSpeed speed, SynthOptions options)
{
    RenderedText result;
    StandardSynth synth(options);
    KeyingTimeline probe(speed, synth.options().sampleRate);
    synth.limitRise(probe.unitSamples());
    KeyingTimeline timeline(speed, synth.options().sampleRate, synth.halfRise());
    for (const char ch : text) {
        if (ch == ' ') {
            timeline.addWordSpace();
            continue;
        }
        const MorseWord word = morseWord(morseCode(ch));
        if (elementCount(word) == 0)
            continue;
        result.characters.push_back(timeline.addCharacter(word));
    }
    result.tones = timeline.tones();
    const std::int64_t end =
        result.tones.empty() ? 0 : synth.endSample(result.tones.back());
    result.samples.resize(static_cast<std::size_t>(end));
    synth.render(result.tones, 0, end, result.samples.data());
    return result;
}

}  // namespace ditmora::morse
