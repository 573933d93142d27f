#include "keying/KeyedDecoder.h"

#include "morse/MorseTable.h"

#include <algorithm>
#include <map>

namespace ditmora::keying {

namespace {

// Thresholds in units: a mark longer than 2 is a dah; a gap longer than 2 ends
// a character, longer than 5 a word. Halfway (on a log scale, nearly) between
// the ideal 1 and 3, and 3 and 7, so a fist may stray either way alike.
constexpr double kDahThreshold = 2.0;
constexpr double kCharacterThreshold = 2.0;
constexpr double kWordThreshold = 5.0;
// How far one mark or gap pulls the estimate of the sender's unit: enough to
// follow a change of speed within a word or two, little enough that one
// sloppy element does not throw it.
constexpr double kGain = 0.25;
// The estimate stays between 3 and 100 WPM whatever is keyed.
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
    unit_ = config_.unitFrames;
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

void KeyedDecoder::learn(double units, double observed)
{
    if (!config_.adaptive)
        return;
    unit_ += kGain * (observed / units - unit_);
    unit_ = std::clamp(unit_, kFastestUnit, kSlowestUnit);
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
    if (!pattern_.empty() && gap > kCharacterThreshold * unit_)
        endCharacter(out);
    if (wordBreakDue_ && gap > kWordThreshold * unit_) {
        Decoded d;
        d.kind = Decoded::Kind::WordBreak;
        d.character = U' ';
        d.start = lastEdge_;
        d.end = lastEdge_;
        d.firstMark = marks_;
        out.push_back(d);
        wordBreakDue_ = false;
    }
}

void KeyedDecoder::edge(const KeyEdge& edge, std::vector<Decoded>& out)
{
    if (edge.down == down_)
        return;
    if (edge.down) {
        advance(edge.frame, out);
        if (!pattern_.empty())
            learn(1.0, static_cast<double>(edge.frame - lastEdge_));  // a gap inside the character
        else
            charStart_ = edge.frame, charFirstMark_ = marks_;
        wordBreakDue_ = false;
    } else {
        const double length = static_cast<double>(edge.frame - lastEdge_);
        const bool dah = length > kDahThreshold * unit_;
        pattern_ += dah ? '-' : '.';
        learn(dah ? 3.0 : 1.0, length);
        ++marks_;
        anyMark_ = true;
        charEnd_ = edge.frame;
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
