#include "keying/KeyedDecoder.h"

#include "morse/MorseTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "morse/Timing.h"

namespace ditmora::keying {

namespace {

// No character in the table has more elements than this; a longer run (the
// paddles squeezed for minutes) is cut into unknown pieces of this many, so
// nothing grows without end.
constexpr std::size_t kLongestPattern = 16;
// A word gap is longer than 5/3 of a character gap (5 units at the ideal 3).
constexpr double kWordOverCharacter = 5.0 / 3.0;
// How the fist is learnt. The tempo shows in every mark: a dit directly, a
// dah through the dah/dit ratio. It follows slowly, so that a rough fist's
// every element does not shake it (the gaps are judged by it too); a real
// change of pace shows in a few marks in a row, and a quicker estimate beside
// it catches that within a word. The ratio is the fist's proportion and
// changes slowly. Every step is taken on the logarithm and bounded: a fist
// errs by a factor, and one element far off (a key held for seconds, a dah cut
// short) moves an estimate no more than one a little off.
constexpr double kTempoGain = 0.02;
constexpr double kQuickGain = 0.3;
constexpr double kTempoChange = 0.25;  // in the logarithm: 28 % faster or slower
constexpr double kShapeGain = 0.05;
constexpr double kLargestStep = 0.35;  // in the logarithm: a factor of 1.42
constexpr double kLeastRatio = 2.0;
constexpr double kMostRatio = 5.0;
// The gaps are judged in the unit the marks show, whose two lengths lie about
// three times apart, while the gap inside a character and the gap between
// characters lie close together in a rough fist (1 and 2 units when the
// spacing is squeezed) and overlap. Learnt each on its own from the gaps
// sorted by the estimates themselves, they could run down together until
// every gap ended a character. Tied to the marks only the proportions are
// learnt, from the recent gaps as a whole (GapMixture), once there are this
// many; a gap far off counts as one at these ends.
constexpr std::size_t kLeastGaps = 12;
constexpr double kShortestGap = 0.5;
constexpr double kLongestGap = 12.0;
// Every so many gaps the gap groups are also fitted afresh.
constexpr int kAfreshEvery = 8;
// A run of marks is decided once the gap after it is this much likelier (in
// the logarithm) a gap between characters than one inside a character; the
// gaps inside the run are then read together. Each character read costs
// something, so that a gap that could be either joins two patterns that make
// a character; less than the logarithm of the table's size (what characters
// equally likely would say), because a fist's gaps have shorter tails than
// the normal groups they are fitted with: with 3.6 even jitter, whose gaps
// never stray far, lost 4-9 points. A pattern the table does not have costs
// this much more.
constexpr double kSureOdds = 3.9;  // 50 to 1
constexpr double kCharacterCost = 1.5;
constexpr double kUnknownCost = 6.0;
// Each group of marks regrouped has at least this many of the recent marks.
constexpr std::size_t kLeastInGroup = 3;
constexpr double kMostRegroupRatio = 6.0;
// The estimates stay between 3 and 100 WPM whatever is keyed.
constexpr double kSlowestUnit = morse::kFramesPerUnitAt1Wpm / 3.0;
constexpr double kFastestUnit = morse::kFramesPerUnitAt1Wpm / 100.0;

// The bounded step of the logarithm from `expected` towards `observed`.
double logStep(double observed, double expected)
{
    return std::clamp(std::log(std::max(observed, 1.0) / expected), -kLargestStep, kLargestStep);
}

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
    dit_ = config_.unitFrames;
    ratio_ = 3.0;
    quickTempo_ = 0.0;
    inside_ = 1.0;
    between_ = 3.0;
    characterThreshold_ = std::sqrt(3.0);
    wordThreshold_ = kWordOverCharacter * 3.0;
    gaps_ = {};
    gapCount_ = 0;
    gapNext_ = 0;
    gapsSinceAfresh_ = 0;
    markCountInWindow_ = 0;
    markNext_ = 0;
}

double KeyedDecoder::markThreshold() const
{
    // The geometric mean: a fist errs by a factor, not by a number of frames,
    // so a dit may be as many times too long as a dah too short.
    return dit_ * std::sqrt(ratio_);
}

double KeyedDecoder::characterThreshold() const
{
    return unitEstimate() * characterThreshold_;
}

double KeyedDecoder::wordThreshold() const
{
    return unitEstimate() * wordThreshold_;
}

void KeyedDecoder::learnMark(bool dah, double length)
{
    if (!config_.adaptive)
        return;
    const double dit = dit_;
    const double step = logStep(dah ? length / ratio_ : length, dit);
    // The tempo follows slowly, so that a rough fist's every element does not
    // shake it; a sender who really changes pace shows it in a few marks in a
    // row, which a quicker estimate beside it catches.
    quickTempo_ = std::clamp(quickTempo_ + kQuickGain * (step - quickTempo_), -1.0, 1.0);
    const double gain = std::abs(quickTempo_) > kTempoChange ? kQuickGain : kTempoGain;
    dit_ *= std::exp(gain * step);
    quickTempo_ -= std::log(dit_ / dit);
    dit_ = std::clamp(dit_, kFastestUnit, kSlowestUnit);
    if (dah)
        ratio_ = std::clamp(ratio_ * std::exp(kShapeGain * logStep(length / dit, ratio_)), kLeastRatio, kMostRatio);
    markWindow_[markNext_] = std::log(std::max(length, 1.0));
    markNext_ = (markNext_ + 1) % markWindow_.size();
    markCountInWindow_ = std::min(markCountInWindow_ + 1, markWindow_.size());
    regroupMarks();
}

void KeyedDecoder::regroupMarks()
{
    // A set speed far from the sender's (or a sender who changed pace at once
    // by half) puts the threshold outside both groups of marks: every mark is
    // read as a dah, or every one as a dit, and learning from those readings
    // does not find the way back. The recent marks show it: split where they
    // lie furthest apart for their spread (Otsu's method), they form two
    // groups whose means lie 2 to 6 times apart, and yet every one of them
    // was read alike. The groups then give the dit and the ratio at once.
    if (markCountInWindow_ < markWindow_.size())
        return;
    std::array<double, kMarkWindow> sorted = markWindow_;
    std::sort(sorted.begin(), sorted.end());
    const double n = static_cast<double>(sorted.size());
    double total = 0.0;
    for (double m : sorted)
        total += m;
    double best = -1.0, low = 0.0, high = 0.0, below = 0.0;
    std::size_t split = 0;
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        below += sorted[k - 1];
        const double n0 = static_cast<double>(k), m0 = below / n0, m1 = (total - below) / (n - n0);
        const double score = n0 * (n - n0) * (m1 - m0) * (m1 - m0);
        if (score > best) {
            best = score;
            low = m0;
            high = m1;
            split = k;
        }
    }
    const double threshold = std::log(markThreshold());
    if (split < kLeastInGroup || sorted.size() - split < kLeastInGroup || high - low < std::log(kLeastRatio) ||
        high - low > std::log(kMostRegroupRatio) || (threshold > sorted.front() && threshold < sorted.back()))
        return;
    const double unit = unitEstimate();
    dit_ = std::clamp(std::exp(low), kFastestUnit, kSlowestUnit);
    ratio_ = std::clamp(std::exp(high - low), kLeastRatio, kMostRatio);
    quickTempo_ = 0.0;
    // The gaps learnt so far were measured in the wrong unit.
    const double shift = std::log(unitEstimate() / unit);
    for (std::size_t i = 0; i < gapCount_; ++i)
        gapWindow_[i] -= shift;
}

void KeyedDecoder::learnGap(double length)
{
    if (!config_.adaptive)
        return;
    // A pause for thought counts as a long word gap, so that it cannot pull
    // the word gaps' group away.
    gapWindow_[gapNext_] = std::clamp(std::log(std::max(length, 1.0) / unitEstimate()), std::log(kShortestGap),
                                      std::log(kLongestGap));
    gapNext_ = (gapNext_ + 1) % gapWindow_.size();
    gapCount_ = std::min(gapCount_ + 1, gapWindow_.size());
    if (gapCount_ < kLeastGaps)
        return;
    // Oldest first, as the ring holds them.
    std::array<double, kGapWindow> ordered{};
    const std::size_t start = gapCount_ < kGapWindow ? 0 : gapNext_;
    for (std::size_t i = 0; i < gapCount_; ++i)
        ordered[i] = gapWindow_[(start + i) % kGapWindow];
    gaps_.fit(ordered.data(), gapCount_, ++gapsSinceAfresh_ % kAfreshEvery == 0);
    inside_ = std::exp(gaps_.mean[0]);
    between_ = std::exp(gaps_.mean[1]);
    characterThreshold_ = std::exp(gaps_.boundary(0));
    wordThreshold_ = std::exp(gaps_.boundary(1));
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

void KeyedDecoder::emitPiece(std::size_t begin, std::size_t end, std::vector<Decoded>& out) const
{
    Decoded d;
    d.pattern = pattern_.substr(begin, end - begin);
    d.character = characterOf(d.pattern);
    d.kind = d.character != 0 ? Decoded::Kind::Character : Decoded::Kind::Unknown;
    d.start = runStarts_[begin];
    d.end = runEnds_[end - 1];
    d.firstMark = charFirstMark_ + static_cast<int>(begin);
    d.markCount = static_cast<int>(end - begin);
    out.push_back(std::move(d));
}

void KeyedDecoder::clearRun()
{
    pattern_.clear();
    runGaps_.clear();
    runStarts_.clear();
    runEnds_.clear();
    wordBreakDue_ = true;
}

void KeyedDecoder::endCharacter(std::vector<Decoded>& out)
{
    // The run as one character: with a keyer, whose gaps are exact, or when
    // an overlong run is cut.
    emitPiece(0, pattern_.size(), out);
    clearRun();
}

double KeyedDecoder::runEndThreshold() const
{
    if (!config_.adaptive)
        return characterThreshold();
    // Where a gap between characters has become this many times likelier
    // than one inside a character (both groups of one spread, so the odds
    // grow evenly in the logarithm from the midpoint), held below the word
    // threshold.
    const double apart = std::max(gaps_.mean[1] - gaps_.mean[0], 0.05);
    const double past = gaps_.spread * gaps_.spread * kSureOdds / apart;
    return std::min(characterThreshold() * std::exp(past), wordThreshold());
}

double KeyedDecoder::surelyInside() const
{
    const double apart = std::max(gaps_.mean[1] - gaps_.mean[0], 0.05);
    return std::log(characterThreshold_) - gaps_.spread * gaps_.spread * kSureOdds / apart;
}

void KeyedDecoder::endRun(std::vector<Decoded>& out)
{
    const std::size_t n = pattern_.size();
    if (!config_.adaptive || n <= 1) {
        endCharacter(out);
        return;
    }
    // Which of the gaps in the run ended a character: the likeliest reading,
    // each gap by how near it lies to either group, each character costing
    // its share of a text of characters equally likely, a pattern the table
    // does not have costing far more (so that two characters run together
    // into no character are read apart, and one cut in two by a long gap
    // read whole).
    const double spread2 = 2.0 * gaps_.spread * gaps_.spread;
    const double inside = surelyInside();
    auto score = [&](double gap, std::size_t group) {
        const double z = gap - gaps_.mean[group];
        return -z * z / spread2;
    };
    std::array<double, kLongestPattern + 1> best{};
    std::array<std::size_t, kLongestPattern + 1> from{};
    best[0] = 0.0;
    for (std::size_t j = 1; j <= n; ++j) {
        best[j] = -1e300;
        double within = 0.0;  // the gaps inside marks i..j-1
        for (std::size_t i = j; i-- > 0;) {
            if (i + 1 < j)
                within += score(runGaps_[i], 0);
            if (i > 0 && runGaps_[i - 1] < inside)
                continue;  // no character ends at a gap this short
            const double boundary = i > 0 ? score(runGaps_[i - 1], 1) : 0.0;
            const bool known = characterOf(pattern_.substr(i, j - i)) != 0;
            const double total = best[i] + within + boundary - kCharacterCost - (known ? 0.0 : kUnknownCost);
            if (total > best[j]) {
                best[j] = total;
                from[j] = i;
            }
        }
    }
    std::array<std::size_t, kLongestPattern + 1> ends{};
    std::size_t count = 0;
    for (std::size_t j = n; j > 0; j = from[j])
        ends[count++] = j;
    std::size_t begin = 0;
    for (std::size_t k = count; k-- > 0;) {
        emitPiece(begin, ends[k], out);
        begin = ends[k];
    }
    clearRun();
}

void KeyedDecoder::advance(std::int64_t now, std::vector<Decoded>& out)
{
    if (down_ || !anyMark_)
        return;
    const double gap = static_cast<double>(now - lastEdge_);
    if (!pattern_.empty() && gap > runEndThreshold())
        endRun(out);
    if (wordBreakDue_ && gap > wordThreshold()) {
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

        advance(edge.frame, out);
        if (!pattern_.empty()) {
            runGaps_.push_back(std::log(std::max(gap, 1.0) / unitEstimate()));
            learnGap(gap);  // a gap inside the run
        } else {
            if (anyMark_ && !cut_)
                learnGap(gap);  // between characters or words
            cut_ = false;
            charFirstMark_ = markCount_;
        }
        runStarts_.push_back(edge.frame);
        wordBreakDue_ = false;
    } else {
        const double length = static_cast<double>(edge.frame - lastEdge_);
        const bool dah = length > markThreshold();
        pattern_ += dah ? '-' : '.';
        learnMark(dah, length);
        ++markCount_;
        anyMark_ = true;
        runEnds_.push_back(edge.frame);
        if (pattern_.size() >= kLongestPattern) {
            // Read as it stands: characters where its doubtful gaps allow,
            // an unknown piece where every gap was surely inside.
            endRun(out);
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
        endRun(out);
    wordBreakDue_ = false;
}

}  // namespace ditmora::keying
