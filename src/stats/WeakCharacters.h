#pragma once

#include "stats/HistoryTypes.h"

#include <QString>
#include <deque>
#include <vector>

namespace ditmora {
class Random;
}

namespace ditmora::stats {

// Draws characters of a set with the weak ones first.
//
// Each character's "badness" is its error rate over its last 20 judged answers,
// with one miss and one hit added so that little evidence stays moderate:
// b = (misses + 1) / (answers + 2). A miss is a wrong answer, a timeout, or a
// hit only after a retry; a hit at the first try is a hit. A character never
// judged has b = 1/2, so a new character comes often until it is known. A
// character is drawn with a probability proportional to b³: one missed three
// times as often is heard several times as often. (With b² the promise below,
// which takes most draws of a set of 26 for the characters that are known, left
// a letter missed three times as often at less than twice the average.) (LCWO's rule - b × 0.9 on a
// hit, b + 1 on a miss - was tried first: it follows only the last few answers,
// and a weak character that happened to be right twice lately fell below the
// average.) A character always right fades but never vanishes: on top of the
// weights, no character of the set goes unheard for more than `window` draws (or
// the set's size, if larger) - the most overdue is drawn when waiting any longer
// would break that promise for some character.
//
// Pure: the history and the generator come from the caller.
class WeakCharacters {
public:
    static constexpr int kRecentAnswers = 20;
    static constexpr int kWindow = 40;

    // `characters`: the active set (upper case; repeats are ignored).
    explicit WeakCharacters(const QString& characters, int window = kWindow);

    const QString& characters() const { return set_; }

    // One judged outcome of a character; others than the set's are ignored.
    void learn(QChar ch, bool firstTryHit);
    // Every answer of the history, oldest first.
    void learnFrom(const std::vector<HistoryRow>& rows);
    void learnFrom(const JudgedItem& item);

    double badness(QChar ch) const;
    double weight(QChar ch) const;  // b³

    // The next character of the set; a null QChar for an empty set.
    QChar draw(Random& rng);

private:
    int indexOf(QChar ch) const;
    int overdueIndex() const;

    QString set_;
    int window_;
    // The last kRecentAnswers outcomes of each character, oldest first (true: miss).
    std::vector<std::deque<bool>> recent_;
    std::vector<long long> lastDrawn_;  // draw number, -1 before the first
    long long draws_ = 0;
};

}  // namespace ditmora::stats
