#pragma once

#include "stats/HistoryStore.h"

#include <QString>

namespace ditmora::stats {

// What an export wrote.
struct ExportOutcome {
    qint64 written = 0;
    // Answers the file holds beyond what a history can (a time before 2000,
    // a speed of 999: left by an edited or damaged file) and the export left
    // out, so that every export can be imported again.
    qint64 leftOut = 0;
};

// Why `path` must not be the target of an export, or empty: besides what
// stops an audio render (a folder, a pipe or device, no folder to write in), a
// symbolic link, which would be written through to whatever it points at.
QString csvTargetProblem(const QString& path);

// Writes every answer of the history file at `historyPath` to `csvPath` (see
// HistoryCsv.h), streamed from a read-only connection of its own in one read
// snapshot, into a temporary file that takes the target's name only when it is
// complete. Memory stays the same for any size of history. Runs on any thread
// (progress in answers; `cancel` leaves the target as it was).
bool exportHistoryCsv(const QString& historyPath, const QString& csvPath, QString* error,
                      ExportOutcome* outcome = nullptr, HistoryStore::Progress* progress = nullptr);

}  // namespace ditmora::stats
