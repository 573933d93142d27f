#pragma once

#include "stats/HistoryFigures.h"
#include "stats/HistoryTypes.h"

#include <QString>
#include <atomic>
#include <vector>

namespace ditmora::stats {

// Reads the history on a connection of its own, read-only, so it can run beside
// the writer (and beside another instance of the program that writes).
// Returns false with a plain-words reason when the file cannot be read; a file
// that does not exist yet reads as an empty history.
//
// `newestItems` > 0 keeps only that many of the newest answers (still returned
// oldest first), and reads only their sittings; 0 reads them all.
bool readHistory(const QString& path, std::vector<HistoryRow>* rows, QString* error, int newestItems = 0);

// The figures of the statistics window, added up as the file is read: no answer
// is kept in memory, so a history of millions of answers costs the time of one
// pass over the file and a few megabytes. Run it off the GUI thread: it may
// take a while on a large history, and waits at most `busyTimeoutMs` for a
// file another program holds locked. Setting `cancel` makes it give up soon
// (false with an empty error).
bool readFigures(const QString& path, const HistoryFilter& filter, HistoryFigures* figures, QString* error,
                 int busyTimeoutMs = 250, const std::atomic<bool>* cancel = nullptr);

// A driver's text turned into what the learner can do about it.
QString readProblemInWords(const QString& driverText);

}  // namespace ditmora::stats
