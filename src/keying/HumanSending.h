#pragma once

// A simulated human sender: text keyed with every mark and gap stretched or
// shrunk at random and a speed that wanders over the sitting. The decoder is
// measured against it; being seeded, the same text always keys the same.

#include "keying/KeySource.h"
#include "morse/MorseTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "morse/Timing.h"

namespace ditmora::keying {

struct SendingStyle {
    double wpm = 20.0;
    // Each mark and gap is its ideal length times a factor drawn evenly from
    // 1 - jitter .. 1 + jitter, or with `gaussian` from a normal distribution of
    // mean 1 and standard deviation `jitter` (a real fist: mostly close, now and
    // then far off; held above 0.1 so that no element vanishes).
    double jitter = 0.0;
    bool gaussian = false;
    // The fist's proportions in units: a dah, the gap between characters and
    // between words (3, 3 and 7 by the book; many senders squeeze the gaps to
    // 2 and 5, or key dahs of 2.5 or 3.5 dits).
    double dahUnits = 3.0;
    double characterGap = 3.0;
    double wordGap = 7.0;
    // The speed at the end of the text relative to the start, minus 1: 0.15
    // ends 15 % faster, -0.15 15 % slower; in between it changes evenly.
    double drift = 0.0;
    // From this element on (counted over the whole text) the speed is
    // multiplied by stepFactor: a sender who changes pace mid-word.
    int stepAt = -1;
    double stepFactor = 1.0;
    // Units added to every mark and taken from every gap: a heavy fist (0.3
    // keys a dit of 1.3 units and a gap of 0.7), or a light one when negative.
    double heaviness = 0.0;
    std::uint32_t seed = 1;
    int sampleRate = morse::kSampleRateHz;
    std::int64_t origin = 0;
};

class HumanSender {
public:
    explicit HumanSender(SendingStyle style) : style_(style), random_(style.seed) {}

    // The key line for `text` (letters, digits and the table's signs; spaces
    // between words; characters without a code are skipped).
    std::vector<KeyEdge> key(const std::string& text)
    {
        int total = 0;
        for (char ch : text)
            total += morse::elementCount(morse::morseWord(upper(ch)));
        std::vector<KeyEdge> edges;
        units_.clear();
        double position = static_cast<double>(style_.origin);
        int element = 0;
        bool wordGap = false;
        bool first = true;
        for (char ch : text) {
            if (ch == ' ') {
                wordGap = true;
                continue;
            }
            const morse::MorseWord word = morse::morseWord(upper(ch));
            const int n = morse::elementCount(word);
            if (n == 0)
                continue;
            if (!first)
                position += length((wordGap ? style_.wordGap : style_.characterGap) - style_.heaviness, element,
                                   total);
            first = false;
            wordGap = false;
            for (int i = 1; i <= n; ++i) {
                if (i > 1)
                    position += length(1.0 - style_.heaviness, element, total);
                edges.push_back({static_cast<std::int64_t>(position + 0.5), true});
                units_.push_back(unit_);
                position += length((morse::isDash(word, i) ? style_.dahUnits : 1.0) + style_.heaviness, element,
                                   total);
                edges.push_back({static_cast<std::int64_t>(position + 0.5), false});
                units_.push_back(unit_);
                ++element;
            }
        }
        return edges;
    }

    // The unit in frames the sender meant for the length before each edge of
    // the last key(): what a decoder that knew the sender would judge by.
    const std::vector<double>& meantUnits() const { return units_; }
    const SendingStyle& style() const { return style_; }

private:
    static int upper(char ch)
    {
        return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : static_cast<unsigned char>(ch);
    }

    double uniform()
    {
        // From the raw 32-bit draws: the same numbers with every standard library.
        return static_cast<double>(random_()) / 4294967296.0;
    }

    double length(double units, int element, int total)
    {
        const double progress = total > 1 ? static_cast<double>(element) / (total - 1) : 0.0;
        double speed = style_.wpm * (1.0 + style_.drift * progress);
        if (style_.stepAt >= 0 && element >= style_.stepAt)
            speed *= style_.stepFactor;
        unit_ = 1.2 * style_.sampleRate / speed;
        double factor = 0.0;
        if (style_.gaussian) {
            // Box-Muller from two raw draws, the first kept off zero.
            const double u1 = (static_cast<double>(random_()) + 1.0) / 4294967296.0;
            const double u2 = uniform();
            const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
            factor = std::max(0.1, 1.0 + style_.jitter * z);
        } else {
            factor = 1.0 + style_.jitter * (2.0 * uniform() - 1.0);
        }
        return units * unit_ * factor;
    }

    SendingStyle style_;
    std::mt19937 random_;
    double unit_ = 0.0;
    std::vector<double> units_;
};

// Words of random letters and digits, two to seven characters long, for
// `characters` characters in all; seeded.
inline std::string practiceText(std::uint32_t seed, int characters)
{
    static const char kSigns[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937 random(seed);
    std::string text;
    int left = characters;
    while (left > 0) {
        int n = 2 + static_cast<int>(random() % 6);
        n = n > left ? left : n;
        if (!text.empty())
            text += ' ';
        for (int i = 0; i < n; ++i)
            text += kSigns[random() % 36];
        left -= n;
    }
    return text;
}

}  // namespace ditmora::keying
