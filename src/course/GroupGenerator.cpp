/*
 * Draws a session's practice groups from a seeded splitmix64 stream and turns them into timed
 * session text. The constructor builds a pool in which each lesson character appears as often as
 * its weight, and nextGroup draws uniformly from that pool. After weightBy has built a table,
 * draws come from a cumulative table of per-character totals instead. sessionText asks for groups
 * while a keying timeline says the next character still starts before the end. keyedSeconds runs
 * the same timeline over finished text.
 */
#include "course/GroupGenerator.h"

#include "morse/MorseTable.h"
#include "morse/Timing.h"

#include <algorithm>

namespace ditmora::course {

namespace {

constexpr int kRate = morse::kSampleRateHz;

}  // namespace

GroupGenerator::GroupGenerator(std::string lessonCharacters, std::string newCharacters, GroupLength length,
                               std::uint32_t seed)
    : newCharacters_(std::move(newCharacters)), length_(length), state_(seed * 0x9E3779B97F4A7C15ull + 1)
{
    // A fixed length outside 1 to 10 is clamped, so 12 becomes 10, while the random marker 0 is
    // kept.
    if (length_.fixed != GroupLength::kRandom)
        length_.fixed = std::clamp(length_.fixed, GroupLength::kMinFixed, GroupLength::kMaxFixed);
    // In lesson 1 every character is new: equal weights, as in any other lesson
    // where all are old.
    const bool allNew = std::all_of(lessonCharacters.begin(), lessonCharacters.end(),
                                    [this](char ch) { return newCharacters_.find(ch) != std::string::npos; });
    // Lesson "KMU" with new "U" gives pool "KMUU", so U comes up in 2 of 4 draws.
    for (const char ch : lessonCharacters) {
        const int times = allNew ? 1 : weight(ch);
        pool_.append(static_cast<std::size_t>(times), ch);
    }
}

int GroupGenerator::weight(char ch) const
{
    return newCharacters_.find(ch) != std::string::npos ? 2 : 1;
}

std::uint64_t GroupGenerator::next()
{
    // splitmix64: small, fast, and defined to the bit, unlike the standard
    // library's distributions.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int GroupGenerator::draw(int n)
{
    // limit is the largest multiple of n that fits; values at or above it are drawn again, so each
    // remainder is equally likely. n must be at least 1.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % static_cast<std::uint64_t>(n);
    for (;;) {
        const std::uint64_t z = next();
        if (z < limit)
            return static_cast<int>(z % static_cast<std::uint64_t>(n));
    }
}

void GroupGenerator::weightBy(const std::function<double(char)>& factor)
{
    weightedChars_.clear();
    cumulative_.clear();
    double total = 0.0;
    for (const char ch : pool_) {
        if (weightedChars_.find(ch) != std::string::npos)
            continue;
        const double f = factor ? factor(ch) : 1.0;
        // The pool already holds each character as often as its plain weight.
        const auto times = static_cast<double>(std::count(pool_.begin(), pool_.end(), ch));
        // A factor of zero or below counts as zero weight. Pool "KMUU" with factor 3 for K and 1
        // for the others gives the totals 3, 4, 6.
        total += times * (f > 0.0 ? f : 0.0);
        weightedChars_ += ch;
        cumulative_.push_back(total);
    }
    // With no positive weight at all, the table is dropped and nextGroup falls back to the plain
    // pool.
    if (total <= 0.0) {
        weightedChars_.clear();
        cumulative_.clear();
    }
}

char GroupGenerator::drawWeighted()
{
    // 53 random bits: a uniform number below the total, the same on every machine.
    const double u = static_cast<double>(next() >> 11) * 0x1.0p-53 * cumulative_.back();
    // The first total above u picks the character: with totals 3, 4, 6 and u = 3.5, M is drawn. A
    // zero-weight character repeats the total before it and is never picked.
    const auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), u) - cumulative_.begin();
    return weightedChars_[std::min<std::size_t>(static_cast<std::size_t>(at), weightedChars_.size() - 1)];
}

std::string GroupGenerator::nextGroup()
{
    if (pool_.empty())
        return {};
    int size = length_.fixed;
    // A random length is 2 plus a draw below 6, so it runs from 2 to 7.
    if (size == GroupLength::kRandom)
        size = GroupLength::kMinRandom + draw(GroupLength::kMaxRandom - GroupLength::kMinRandom + 1);
    std::string group;
    for (int i = 0; i < size; ++i)
        group += cumulative_.empty() ? pool_[static_cast<std::size_t>(draw(static_cast<int>(pool_.size())))]
                                     : drawWeighted();
    return group;
}

std::string sessionText(GroupGenerator& generator, morse::StandardSpeed speed, double seconds)
{
    morse::KeyingTimeline timeline(speed, kRate);
    const double end = seconds * kRate;
    std::string text;
    // The check comes before each group, so the last group may run past the end. An empty group,
    // which only an empty pool gives, stops the loop, since the timeline would never advance.
    while (timeline.nextStart() < end) {
        const std::string group = generator.nextGroup();
        if (group.empty())
            break;
        if (!text.empty()) {
            text += ' ';
            timeline.addWordSpace();
        }
        text += group;
        for (const char ch : group)
            timeline.addCharacter(morse::morseWord(ch));
    }
    return text;
}

double keyedSeconds(const std::string& text, morse::StandardSpeed speed)
{
    morse::KeyingTimeline timeline(speed, kRate);
    for (const char ch : text) {
        if (ch == ' ')
            timeline.addWordSpace();
        else
            timeline.addCharacter(morse::morseWord(ch));
    }
    return timeline.lastEdge() / kRate;
}

}  // namespace ditmora::course
