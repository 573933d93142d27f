#include "keying/KeyedDecoder.h"

#include "morse/MorseTable.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ditmora::keying {

namespace {

// No character in the table has more elements than this; a longer run (the
// paddles squeezed for minutes) is cut into unknown pieces of this many, so
// nothing grows without end.
constexpr std::size_t kLongestPattern = 16;
// A word gap is longer than 5/3 of a character gap (5 units at the ideal 3).
constexpr double kWordOverCharacter = 5.0 / 3.0;
// How far one mark or gap pulls its own length estimate: enough to follow a
// change of speed within a word or two, little enough that one sloppy element
// does not throw it. The other length of the pair follows at half the rate, so
// that a run of dits alone still carries the dahs along with the speed.
constexpr double kGain = 0.25;
constexpr double kFollowGain = kGain / 2.0;
// The estimates stay between 3 and 100 WPM whatever is keyed.
constexpr double kSlowestUnit = 26460.0 / 3.0;
constexpr double kFastestUnit = 26460.0 / 100.0;

const std::map<std::string, char32_t>& patterns()
{
    static const std::map<std::string, char32_t> table = [] {
        std::map<std::string, char32_t> t;
        for (int code = morse::kFirstCode; code <= morse::kLastCode; ++code) {
            const morse::MorseWord word = morse::morseWord(code);
            const int n = morse::elementCount(word);
            if (n == 0)
                continue;
            std::string p;
            for (int i = 1; i <= n; ++i)
                p += morse::isDash(word, i) ? '-' : '.';
            t.emplace(p, static_cast<char32_t>(code));
        }
        return t;
    }();
    return table;
}

}  // namespace

KeyedDecoder::KeyedDecoder(DecoderConfig config) : config_(config)
{
    setUnitFrames(config.unitFrames);
}

void KeyedDecoder::setUnitFrames(double unitFrames)
{
    // NaN and nonsense become the nearest usable speed.
    config_.unitFrames = unitFrames >= 0.0 ? std::clamp(unitFrames, kFastestUnit, kSlowestUnit) : 1323.0;
    marks_ = gaps_ = {config_.unitFrames, 3.0 * config_.unitFrames};
}

double KeyedDecoder::Pair::threshold() const
{
    // The geometric mean: a fist errs by a factor, not by a number of frames,
    // so a dit may be as many times too long as a dah too short.
    return std::sqrt(shorter * longer);
}

void KeyedDecoder::Pair::learn(bool isLonger, double observed)
{
    double& own = isLonger ? longer : shorter;
    double& other = isLonger ? shorter : longer;
    // A key held down for seconds or a pause inside a word is no new speed:
    // one observation moves the estimate as if it were at most twice or half
    // the length expected.
    observed = std::clamp(observed, own / 2.0, own * 2.0);
    const double ratio = observed / own;
    own += kGain * (observed - own);
    other *= 1.0 + kFollowGain * (ratio - 1.0);
    shorter = std::clamp(shorter, kFastestUnit, kSlowestUnit);
    // However the two drift, they stay apart: the longer 2 to 5 times the shorter.
    longer = std::clamp(longer, 2.0 * shorter, 5.0 * shorter);
}

char32_t KeyedDecoder::characterOf(const std::string& pattern)
{
    const auto& t = patterns();
    const auto it = t.find(pattern);
    return it == t.end() ? 0 : it->second;
}

void KeyedDecoder::reset()
{
    *this = KeyedDecoder(config_);
}

void KeyedDecoder::learn(Pair& pair, bool isLonger, double observed)
{
    if (config_.adaptive)
        pair.learn(isLonger, observed);
}

void KeyedDecoder::endCharacter(std::vector<Decoded>& out)
{
    Decoded d;
    d.character = characterOf(pattern_);
    d.kind = d.character != 0 ? Decoded::Kind::Character : Decoded::Kind::Unknown;
    d.pattern = pattern_;
    d.start = charStart_;
    d.end = charEnd_;
    d.firstMark = charFirstMark_;
    d.markCount = static_cast<int>(pattern_.size());
    out.push_back(std::move(d));
    pattern_.clear();
    wordBreakDue_ = true;
}

void KeyedDecoder::advance(std::int64_t now, std::vector<Decoded>& out)
{
    if (down_ || !anyMark_)
        return;
    const double gap = static_cast<double>(now - lastEdge_);
    if (!pattern_.empty() && gap > gaps_.threshold())
        endCharacter(out);
    if (wordBreakDue_ && gap > kWordOverCharacter * gaps_.longer) {
        Decoded d;
        d.kind = Decoded::Kind::WordBreak;
        d.character = U' ';
        d.start = lastEdge_;
        d.end = lastEdge_;
        d.firstMark = markCount_;
        out.push_back(d);
        wordBreakDue_ = false;
    }
}

void KeyedDecoder::edge(const KeyEdge& edge, std::vector<Decoded>& out)
{
    if (edge.down == down_)
        return;
    if (edge.down) {
        const double gap = static_cast<double>(edge.frame - lastEdge_);
        const bool wordGap = anyMark_ && gap > kWordOverCharacter * gaps_.longer;
        advance(edge.frame, out);
        if (!pattern_.empty()) {
            learn(gaps_, false, gap);  // a gap inside the character
        } else {
            if (anyMark_ && !wordGap && !cut_)
                learn(gaps_, true, gap);  // between characters; a word's pause says little
            cut_ = false;
            charStart_ = edge.frame;
            charFirstMark_ = markCount_;
        }
        wordBreakDue_ = false;
    } else {
        const double length = static_cast<double>(edge.frame - lastEdge_);
        const bool dah = length > marks_.threshold();
        pattern_ += dah ? '-' : '.';
        learn(marks_, dah, length);
        ++markCount_;
        anyMark_ = true;
        charEnd_ = edge.frame;
        if (pattern_.size() >= kLongestPattern) {
            endCharacter(out);
            cut_ = true;
        }
    }
    down_ = edge.down;
    lastEdge_ = edge.frame;
}

void KeyedDecoder::flush(std::int64_t now, std::vector<Decoded>& out)
{
    if (down_)
        edge({std::max(now, lastEdge_ + 1), false}, out);
    if (!pattern_.empty())
        endCharacter(out);
    wordBreakDue_ = false;
}

}  // namespace ditmora::keying
