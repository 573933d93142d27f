/*
 * Keeps a deduplicated, upper-cased character set with a sliding record of recent misses for each
 * character, and draws from that set. learn and learnFrom fill the per-character deques that
 * badness and weight read. draw takes the character overdueIndex finds urgent, or else samples by
 * weight, then stamps that character's draw number in lastDrawn_. Draws never look at answers
 * directly, only at the recorded misses, so the history should be learned before drawing.
 */
#include "stats/WeakCharacters.h"

#include "common/Random.h"
#include "stats/HistoryFigures.h"

#include <algorithm>
#include <numeric>

namespace ditmora::stats {

WeakCharacters::WeakCharacters(const QString& characters, int window)
{
    // Repeats are dropped after upper-casing and first occurrences are kept, so "abA" gives "AB".
    for (QChar c : characters.toUpper())
        if (!set_.contains(c))
            set_ += c;
    // A window smaller than the set could never be kept, because each draw serves only one
    // character; with 26 characters and window 40 it stays 40.
    window_ = std::max(window, int(set_.size()));
    recent_.assign(std::size_t(set_.size()), {});
    lastDrawn_.assign(std::size_t(set_.size()), -1);
}

int WeakCharacters::indexOf(QChar ch) const
{
    return int(set_.indexOf(ch.toUpper()));
}

void WeakCharacters::learn(QChar ch, bool firstTryHit)
{
    const int i = indexOf(ch);
    if (i < 0)
        return;
    std::deque<bool>& recent = recent_[std::size_t(i)];
    recent.push_back(!firstTryHit);
    if (int(recent.size()) > kRecentAnswers)
        recent.pop_front();
}

void WeakCharacters::learnFrom(const JudgedItem& item)
{
    for (const CharOutcome& o : characterOutcomes(item))
        learn(o.ch, o.hit && !item.retry);
}

void WeakCharacters::learnFrom(const std::vector<HistoryRow>& rows)
{
    for (const HistoryRow& row : rows)
        learnFrom(row.item);
}

double WeakCharacters::badness(QChar ch) const
{
    const int i = indexOf(ch);
    if (i < 0)
        return 0.0;
    const std::deque<bool>& recent = recent_[std::size_t(i)];
    const auto misses = std::count(recent.begin(), recent.end(), true);
    // With 5 misses in 20 answers this gives 6/22 ≈ 0.27; with no answers it gives 1/2.
    return double(misses + 1) / double(recent.size() + 2);
}

double WeakCharacters::weight(QChar ch) const
{
    const double b = badness(ch);
    return b * b * b;
}

int WeakCharacters::overdueIndex() const
{
    // Each character's deadline: the last draw number at which it may come and
    // keep the promise. Earliest deadline first is optimal; a character must be
    // drawn now when the k most urgent ones need all of the next k draws.
    std::vector<long long> deadlines(lastDrawn_.size());
    for (std::size_t i = 0; i < lastDrawn_.size(); ++i)
        deadlines[i] = lastDrawn_[i] + window_;
    std::vector<std::size_t> order(deadlines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return deadlines[a] < deadlines[b]; });
    // Example: three characters never drawn, window 3 and draws_ 0 give deadlines of 2 for all; at
    // k=2 the test is 2 <= 0+2, so index 0 is forced.
    for (std::size_t k = 0; k < order.size(); ++k)
        if (deadlines[order[k]] <= draws_ + static_cast<long long>(k))
            return int(order.front());
    return -1;
}

QChar WeakCharacters::draw(Random& rng)
{
    if (set_.isEmpty())
        return {};
    int chosen = overdueIndex();
    if (chosen < 0) {
        std::vector<double> weights(recent_.size());
        double total = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            weights[i] = weight(set_[qsizetype(i)]);
            total += weights[i];
        }
        // 2^24 steps: finer than any weight ratio the rule can produce.
        constexpr int kSteps = 1 << 24;
        double point = total * rng(kSteps) / kSteps;
        // The last index is the fallback if rounding leaves point non-negative after every
        // subtraction.
        chosen = int(set_.size()) - 1;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            point -= weights[i];
            if (point < 0) {
                chosen = int(i);
                break;
            }
        }
    }
    lastDrawn_[std::size_t(chosen)] = draws_++;
    return set_[chosen];
}

}  // namespace ditmora::stats
