#pragma once

#include "stats/HistoryTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;

namespace ditmora::stats {

// The judged answers as CSV (RFC 4180: comma-separated, CRLF line ends, fields
// with a comma, a quote or a line break quoted, quotes doubled), UTF-8 with a
// byte-order mark, one line per answer after a header row. Every field of the
// answer and of its sitting is written, so an import gives back the same
// history.
//
// A text that a spreadsheet would take for a formula (one starting with = + -
// @, a tab or a carriage return) is written with an apostrophe before it, as
// spreadsheet-safe CSV writers do; an import takes that apostrophe off again,
// so the round trip is exact.

// The header line (with the byte-order mark before it) and one answer's line.
QByteArray csvHeader();
QByteArray csvLine(const HistoryRow& row);

// A text field as written: made spreadsheet-safe, then quoted when it must be.
QString csvField(const QString& value);
// The two halves of the spreadsheet guard; fromSpreadsheetSafe(spreadsheetSafe(x)) == x.
QString spreadsheetSafe(const QString& value);
QString fromSpreadsheetSafe(const QString& value);

// Reads an export a record at a time, in memory bounded by the longest record
// it allows: a file of any size streams through. Every record is checked (the
// count of fields, numbers of digits only, names, times and speeds a sitting of
// this program can have); a fault names the line it is on.
class HistoryCsvReader {
public:
    // `nowMs`: times later than this plus a day are refused.
    HistoryCsvReader(QIODevice& in, qint64 nowMs);

    // Reads the header; false with the reason when it is not ours.
    bool start(QString* error);
    // The next answer. False at the end (error left empty) or on a fault (the
    // reason, "Line N: ...", in `error`).
    bool next(HistoryRow* row, QString* error);

    // The line the last record began on.
    int line() const { return recordLine_; }
    // Bytes read so far, for progress.
    qint64 bytesRead() const { return consumed_; }

    // The longest record read: far beyond any answer of this program.
    static constexpr int kMaxRecordBytes = 64 * 1024;

private:
    enum class Got { Record, End, Fault };
    Got readRecord(QString* error);
    int byte();

    QIODevice& in_;
    qint64 nowMs_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qint64 consumed_ = 0;
    int line_ = 1;        // the line the reader is on
    int recordLine_ = 1;  // the line the last record began on
    std::vector<QByteArray> fields_;
};

// Whole-file forms, for tests and the fuzz target: the rows as one file, and a
// file read whole into rows, all or nothing (also refusing two rows of one
// sitting that describe it differently).
QByteArray historyToCsv(const std::vector<HistoryRow>& rows);
// `nowMs` < 0: the clock's time.
bool historyFromCsv(const QByteArray& data, std::vector<HistoryRow>* rows, QString* error, qint64 nowMs = -1);

// The words for a row whose sitting an earlier row describes differently.
QString sittingMismatch(qint64 sittingId);

}  // namespace ditmora::stats
