#pragma once

#include "stats/HistoryStore.h"
#include "stats/WeakCharacters.h"

#include <QObject>
#include <map>
#include <set>
#include <vector>

namespace ditmora {
class Random;
}

namespace ditmora::stats {

// The program's one history: the store every practice mode records into, and
// the "weak characters first" weighting learned from it. Recording through here
// keeps the weighting current with every answer of this run.
class LearnerHistory : public QObject {
    Q_OBJECT
public:
    // How many of the newest answers the weighting learns from at start.
    static constexpr int kLearnItems = 3000;

    explicit LearnerHistory(const QString& path, QObject* parent = nullptr);

    HistoryStore& store() { return store_; }

    HistoryStore::SittingId beginSitting(const SittingInfo& info);
    void record(HistoryStore::SittingId sitting, const JudgedItem& item);
    // Also tells sittingEnded(), so an open statistics window can show it.
    void endSitting(HistoryStore::SittingId sitting, qint64 endMs)
    {
        store_.endSitting(sitting, endMs);
        emit sittingEnded();
    }

    // The option of the random sets (and of the course's groups).
    bool weakFirst() const { return weakFirst_; }
    void setWeakFirst(bool on) { weakFirst_ = on; }

    // A character of `characters`, weak ones first; one weighting is kept per set.
    QChar drawWeak(const QString& characters, Random& rng);
    // A weighting of its own for `characters`, learned from the history so far.
    WeakCharacters weighting(const QString& characters) const;
    // Forgets what was learned (after the history was reset).
    void forget();

signals:
    void sittingEnded();

private:
    HistoryStore store_;
    bool weakFirst_ = false;
    std::vector<JudgedItem> learned_;  // oldest first
    std::map<QString, WeakCharacters> weightings_;
    // Sittings of this run whose answers the weighting does not learn from: a
    // character keyed badly says nothing about how well it is heard.
    std::set<HistoryStore::SittingId> notLearned_;
};

}  // namespace ditmora::stats
