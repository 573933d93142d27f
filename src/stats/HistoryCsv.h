#pragma once

#include "stats/HistoryTypes.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ditmora::stats {

// The judged items as CSV (RFC 4180: comma-separated, CRLF line ends, fields
// with a comma, a quote or a line break quoted, quotes doubled), one line per
// item after a header row. Every field of the item and of its sitting is
// written, so an import gives back the same history.
QByteArray historyToCsv(const std::vector<HistoryRow>& rows);

// Reads such a file whole. On any fault (a missing or extra column, a bad
// number or name, broken quoting) returns false with the line and the reason,
// and `rows` stays empty: nothing is ever half-read.
bool historyFromCsv(const QByteArray& data, std::vector<HistoryRow>* rows, QString* error);

// The largest file an import reads (a history of millions of answers fits).
inline constexpr qint64 kMaxCsvBytes = 256LL * 1024 * 1024;

// Splits RFC 4180 text into records of fields. False, with the 1-based line of
// the fault, on a quote that is not closed or text after a closing quote.
bool parseCsv(const QString& text, std::vector<QStringList>* records, int* badLine);
// One field, quoted when it must be.
QString csvField(const QString& value);

}  // namespace ditmora::stats
