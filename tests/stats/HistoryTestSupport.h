#pragma once

// Histories built by hand for the store's and the figures' tests.
#include "stats/HistoryTypes.h"

#include <QTemporaryDir>
#include <vector>

namespace ditmora::test {

inline stats::JudgedItem judged(const QString& sent, const QString& received, int answerMs = 800, bool retry = false)
{
    stats::JudgedItem item;
    item.atMs = 1'700'000'000'000 + answerMs;
    item.sent = sent;
    item.received = received;
    item.verdict = received.isEmpty() ? stats::Verdict::Timeout
        : received == sent            ? stats::Verdict::Correct
                                      : stats::Verdict::Wrong;
    item.answerMs = answerMs;
    item.retry = retry;
    return item;
}

inline stats::SittingInfo sitting(stats::SittingKind kind = stats::SittingKind::SelfTest, qint64 startMs = 1'700'000'000'000)
{
    stats::SittingInfo info;
    info.kind = kind;
    info.startMs = startMs;
    info.endMs = startMs + 60'000;
    info.wpm = 20;
    info.set = QStringLiteral("Random: Letters");
    return info;
}

// Rows of one sitting from (sent, received) pairs.
inline std::vector<stats::HistoryRow> rowsOf(std::initializer_list<std::pair<const char*, const char*>> answers,
                                             qint64 sittingId = 1, stats::SittingInfo info = sitting())
{
    std::vector<stats::HistoryRow> rows;
    for (const auto& [sent, received] : answers)
        rows.push_back({sittingId, info, judged(QString::fromUtf8(sent), QString::fromUtf8(received))});
    return rows;
}

}  // namespace ditmora::test
