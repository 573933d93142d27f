/*
 * Measures how a sender keys, from the key edges and the characters decoded from them. marksOf
 * pairs down and up edges into marks, and each decoded character names its marks by index. From
 * these, analyseFist tallies mark and gap lengths in units of the set speed and works out the
 * overall speed from ideal units over elapsed time. It also fits the sender's own unit by least
 * squares and scores each character's shape against it. worstCharacters groups those scores by
 * character and ranks them.
 */
#include "keying/FistAnalysis.h"

#include <algorithm>
#include <cmath>

namespace ditmora::keying {

namespace {

struct Mark {
    std::int64_t down = 0;
    std::int64_t up = 0;
};

std::vector<Mark> marksOf(const std::vector<KeyEdge>& edges)
{
    std::vector<Mark> marks;
    bool down = false;
    for (const KeyEdge& e : edges) {
        // Repeated edges of one direction are skipped. An up edge before any down is skipped too,
        // since down starts false, so back() always has a mark.
        if (e.down == down)
            continue;
        if (e.down)
            marks.push_back({e.frame, e.frame});
        else
            marks.back().up = e.frame;
        down = e.down;
    }
    if (down)
        marks.pop_back();  // still down: no length yet
    return marks;
}

// Running sums for a mean and a standard deviation.
struct Tally {
    int n = 0;
    double sum = 0.0;
    double squares = 0.0;

    void add(double v)
    {
        ++n;
        sum += v;
        squares += v * v;
    }
    LengthStats stats() const
    {
        LengthStats s;
        s.count = n;
        if (n == 0)
            return s;
        s.mean = sum / n;
        // Population spread; max keeps rounding from giving a negative square. For values 1 and 3:
        // mean 2, squares/n 5, spread sqrt(5 - 4) = 1.
        s.spread = std::sqrt(std::max(0.0, squares / n - s.mean * s.mean));
        return s;
    }
};

// A length measured against its ideal number of units.
struct Sample {
    double frames = 0.0;
    double units = 0.0;
};

}  // namespace

FistReport analyseFist(const std::vector<KeyEdge>& edges, const std::vector<Decoded>& decoded, double wpm,
                       int sampleRate)
{
    FistReport report;
    // The negated test also turns away a NaN speed.
    if (!(wpm > 0.0) || sampleRate <= 0)
        return report;
    // Frames per unit at the set speed: 20 wpm at 48000 Hz gives 2880.
    const double unit = 1.2 * sampleRate / wpm;
    const std::vector<Mark> marks = marksOf(edges);
    const int markCount = static_cast<int>(marks.size());

    Tally dit, dah, elementGap, characterGap, wordGap;
    // Per character, its marks and inner gaps, for the shape against the
    // sender's own unit (known only at the end).
    std::vector<std::vector<Sample>> shapes;
    double fitTop = 0.0, fitBottom = 0.0;  // least squares of frames = unit x units
    double idealUnits = 0.0;
    std::int64_t first = -1, last = -1;
    const Mark* previousEnd = nullptr;
    bool wordBreak = false;

    for (const Decoded& d : decoded) {
        if (d.kind == Decoded::Kind::WordBreak) {
            wordBreak = true;
            continue;
        }
        // A character must point at marks that exist, one per pattern element.
        if (d.firstMark < 0 || d.markCount <= 0 || d.firstMark + d.markCount > markCount ||
            static_cast<int>(d.pattern.size()) != d.markCount)
            continue;  // not from these edges
        const Mark& head = marks[static_cast<std::size_t>(d.firstMark)];
        if (previousEnd) {
            // The gap before a character counts as a word gap (ideally 7 units) when a word break
            // came since the last character, and otherwise as a character gap of 3. The first
            // character has no gap before it.
            const double gap = static_cast<double>(head.down - previousEnd->up) / unit;
            (wordBreak ? wordGap : characterGap).add(gap);
            idealUnits += wordBreak ? 7.0 : 3.0;
        }
        wordBreak = false;
        std::vector<Sample> shape;
        for (int i = 0; i < d.markCount; ++i) {
            const Mark& m = marks[static_cast<std::size_t>(d.firstMark + i)];
            const double length = static_cast<double>(m.up - m.down);
            const double units = d.pattern[static_cast<std::size_t>(i)] == '-' ? 3.0 : 1.0;
            (units == 1.0 ? dit : dah).add(length / unit);
            shape.push_back({length, units});
            idealUnits += units;
            if (i + 1 < d.markCount) {
                const double gap = static_cast<double>(marks[static_cast<std::size_t>(d.firstMark + i + 1)].down - m.up);
                elementGap.add(gap / unit);
                shape.push_back({gap, 1.0});
                idealUnits += 1.0;
            }
        }
        for (const Sample& s : shape) {
            // Fitting frames = own x units through the origin gives own = sum(frames x units) /
            // sum(units squared).
            fitTop += s.frames * s.units;
            fitBottom += s.units * s.units;
        }
        if (first < 0)
            first = head.down;
        previousEnd = &marks[static_cast<std::size_t>(d.firstMark + d.markCount - 1)];
        last = previousEnd->up;
        report.characters.push_back({d.character, d.pattern, 0.0});
        shapes.push_back(std::move(shape));
    }

    report.dit = dit.stats();
    report.dah = dah.stats();
    report.elementGap = elementGap.stats();
    report.characterGap = characterGap.stats();
    report.wordGap = wordGap.stats();
    if (report.dit.count > 0 && report.dah.count > 0 && report.dit.mean > 0.0)
        report.dahDitRatio = report.dah.mean / report.dit.mean;
    // Units per second times 1.2: 60 ideal units over 3 seconds gives 24 wpm.
    if (last > first && first >= 0)
        report.wpm = 1.2 * idealUnits / (static_cast<double>(last - first) / sampleRate);
    const double own = fitBottom > 0.0 ? fitTop / fitBottom : 0.0;
    if (own > 0.0) {
        report.elementWpm = 1.2 * sampleRate / own;
        for (std::size_t c = 0; c < shapes.size(); ++c) {
            double off = 0.0;
            for (const Sample& s : shapes[c])
                off += std::abs(s.frames / (s.units * own) - 1.0);
            report.characters[c].offPercent = 100.0 * off / static_cast<double>(shapes[c].size());
        }
    }
    return report;
}

std::vector<CharacterFist> worstCharacters(const FistReport& report, std::size_t count)
{
    struct Sum {
        CharacterFist fist;
        double total = 0.0;
        int times = 0;
    };
    std::vector<Sum> sums;  // in the order first sent
    for (const CharacterFist& c : report.characters) {
        auto it = std::find_if(sums.begin(), sums.end(), [&](const Sum& s) {
            // Characters coded 0 are told apart by their pattern.
            return s.fist.character == c.character && (c.character != 0 || s.fist.pattern == c.pattern);
        });
        if (it == sums.end()) {
            sums.push_back({c, 0.0, 0});
            it = sums.end() - 1;
        }
        it->total += c.offPercent;
        ++it->times;
    }
    std::vector<CharacterFist> worst;
    for (Sum& s : sums) {
        // times is at least one, as each sum is made from a character.
        s.fist.offPercent = s.total / s.times;
        worst.push_back(s.fist);
    }
    // Stable, so equal scores keep the order first sent. A count of 0 leaves nothing.
    std::stable_sort(worst.begin(), worst.end(),
                     [](const CharacterFist& a, const CharacterFist& b) { return a.offPercent > b.offPercent; });
    if (worst.size() > count)
        worst.resize(count);
    return worst;
}

}  // namespace ditmora::keying
