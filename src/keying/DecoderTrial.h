#pragma once

// Measures the sending decoder against simulated fists: what it reads of a
// seeded text, and what a decoder that knew the sender's true unit and
// proportions at every element would read. The second is the best a decoder
// can hope for from the timing alone; the benchmark and the tests compare the
// two.

#include "course/CopyJudge.h"
#include "keying/HumanSending.h"
#include "keying/KeyedDecoder.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ditmora::keying {

inline std::string decodedText(const std::vector<Decoded>& out)
{
    std::string text;
    for (const Decoded& d : out) {
        if (d.kind == Decoded::Kind::WordBreak)
            text += ' ';
        else if (d.kind == Decoded::Kind::Unknown)
            text += '#';
        else
            text += static_cast<char>(d.character);
    }
    return text;
}

// The decoder as the window drives it: edges as they come, and time passing in
// audio blocks, so that characters are decided by the gap after them.
inline std::string decodeLive(const std::vector<KeyEdge>& edges, DecoderConfig config)
{
    constexpr std::int64_t kBlock = 512;
    KeyedDecoder decoder(config);
    std::vector<Decoded> out;
    std::int64_t now = edges.empty() ? 0 : edges.front().frame;
    for (const KeyEdge& e : edges) {
        for (; now + kBlock < e.frame; now += kBlock)
            decoder.advance(now, out);
        decoder.edge(e, out);
    }
    decoder.flush(now + 1000000, out);
    return decodedText(out);
}

// Every mark and gap judged against the lengths the sender meant for it: the
// geometric mean of dit and dah, of the gap inside a character and the gap
// between characters, of that and the word gap.
inline std::string decodeKnowingTheSender(const std::vector<KeyEdge>& edges, const std::vector<double>& units,
                                          const SendingStyle& style)
{
    const double h = style.heaviness;
    const double markThreshold = std::sqrt((1.0 + h) * (style.dahUnits + h));
    const double characterThreshold = std::sqrt((1.0 - h) * (style.characterGap - h));
    const double wordThreshold = std::sqrt((style.characterGap - h) * (style.wordGap - h));
    std::string text, pattern;
    auto endCharacter = [&] {
        const char32_t c = KeyedDecoder::characterOf(pattern);
        text += c != 0 ? static_cast<char>(c) : '#';
        pattern.clear();
    };
    for (std::size_t i = 0; i + 1 < edges.size() && i + 1 < units.size(); i += 2) {
        if (i > 0) {
            const double gap = static_cast<double>(edges[i].frame - edges[i - 1].frame) / units[i];
            if (gap > characterThreshold)
                endCharacter();
            if (gap > wordThreshold)
                text += ' ';
        }
        const double mark = static_cast<double>(edges[i + 1].frame - edges[i].frame) / units[i + 1];
        pattern += mark > markThreshold ? '-' : '.';
    }
    if (!pattern.empty())
        endCharacter();
    return text;
}

// Characters right in percent, by the course's alignment (word breaks are not judged).
inline double characterAccuracy(const std::string& sent, const std::string& decoded)
{
    return course::judgeCopy(std::u32string(sent.begin(), sent.end()), std::u32string(decoded.begin(), decoded.end()))
        .accuracy;
}

struct TrialResult {
    double ours = 0.0;       // percent of characters right, over every run
    double knowing = 0.0;    // the same for the decoder that knows the sender
};

// `runs` seeded texts of `characters` characters keyed in `style` (seeds from
// style.seed on; the speed drifting by +-drift, alternately faster and slower),
// decoded by ours starting from `setWpm` and by the one that knows the sender.
inline TrialResult decoderTrial(SendingStyle style, double setWpm, int runs, int characters)
{
    TrialResult r;
    const double drift = style.drift;
    const std::uint32_t first = style.seed;
    for (int run = 0; run < runs; ++run) {
        style.seed = first + static_cast<std::uint32_t>(run);
        style.drift = run % 2 ? -drift : drift;
        const std::string text = practiceText(style.seed, characters);
        HumanSender sender(style);
        const auto edges = sender.key(text);
        r.ours += characterAccuracy(text, decodeLive(edges, {1.2 * style.sampleRate / setWpm, true}));
        r.knowing += characterAccuracy(text, decodeKnowingTheSender(edges, sender.meantUnits(), style));
    }
    r.ours /= runs;
    r.knowing /= runs;
    return r;
}

}  // namespace ditmora::keying
