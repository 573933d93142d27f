#include "stats/LearnerHistory.h"

#include "stats/HistoryReader.h"

namespace ditmora::stats {

namespace {

// The weighting is about copying by ear; sending is judged on the fist.
bool learnsFrom(SittingKind kind)
{
    return kind != SittingKind::Sending;
}

}  // namespace

LearnerHistory::LearnerHistory(const QString& path, QObject* parent) : QObject(parent), store_(path, this)
{
    // Read once, before anything of this run is written: answers of this run are
    // added as they are recorded.
    std::vector<HistoryRow> rows;
    QString error;
    if (readHistory(path, &rows, &error, kLearnItems)) {
        learned_.reserve(rows.size());
        for (HistoryRow& row : rows) {
            if (learnsFrom(row.sitting.kind))
                learned_.push_back(std::move(row.item));
        }
    }
}

HistoryStore::SittingId LearnerHistory::beginSitting(const SittingInfo& info)
{
    const HistoryStore::SittingId id = store_.beginSitting(info);
    if (!learnsFrom(info.kind))
        notLearned_.insert(id);
    return id;
}

void LearnerHistory::record(HistoryStore::SittingId sitting, const JudgedItem& item)
{
    store_.recordItem(sitting, item);
    if (notLearned_.contains(sitting))
        return;
    learned_.push_back(item);
    for (auto& [set, weighting] : weightings_)
        weighting.learnFrom(item);
}

WeakCharacters LearnerHistory::weighting(const QString& characters) const
{
    WeakCharacters weighting(characters);
    for (const JudgedItem& item : learned_)
        weighting.learnFrom(item);
    return weighting;
}

QChar LearnerHistory::drawWeak(const QString& characters, Random& rng)
{
    auto found = weightings_.find(characters);
    if (found == weightings_.end())
        found = weightings_.emplace(characters, weighting(characters)).first;
    return found->second.draw(rng);
}

void LearnerHistory::forget()
{
    learned_.clear();
    weightings_.clear();
}

}  // namespace ditmora::stats
