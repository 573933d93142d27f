#pragma once

#include "stats/HistoryTypes.h"

#include <QString>
#include <vector>

namespace ditmora::stats {

// Reads the history on a connection of its own, read-only, so it can run beside
// the writer (and beside another instance of the program that writes).
// Returns false with a plain-words reason when the file cannot be read; a file
// that does not exist yet reads as an empty history.
//
// `newestItems` > 0 keeps only that many of the newest answers (still returned
// oldest first); 0 reads them all.
bool readHistory(const QString& path, std::vector<HistoryRow>* rows, QString* error, int newestItems = 0);

}  // namespace ditmora::stats
