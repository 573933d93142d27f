/*
 * Writes history rows as CSV: a header line prefixed with kBom, then one CRLF-ended line per row.
 * Reading such data back uses a reader that streams the input byte by byte. Text cells go through
 * spreadsheetSafe on export and fromSpreadsheetSafe on import, so a value that begins like a
 * formula gains one leading apostrophe and loses it again. HistoryCsvReader needs start() once, to
 * skip the optional prefix and check the header, before next() is called for each row.
 * historyFromCsv also demands that all rows with one sitting id describe that sitting the same
 * way.
 */
#include "stats/HistoryCsv.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDateTime>
#include <QIODevice>
#include <QStringDecoder>

#include <map>

namespace ditmora::stats {

namespace {

// Column order of the file; csvLine writes and next() reads fields by these positions, e.g. 0 is
// sitting, 6 is set, 10 is verdict and 13 is listen_error.
const char* const kHeaderFields[] = {
    "sitting", "kind",     "sitting_start", "sitting_end", "wpm",       "effective_wpm", "set",
    "time",    "sent",     "received",      "verdict",     "answer_ms", "retry",         "listen_error",
};
constexpr int kFieldCount = int(std::size(kHeaderFields));

const char kBom[] = "\xEF\xBB\xBF";

// The characters that make a spreadsheet read a cell as a formula (OWASP's
// list for CSV injection).
bool formulaStart(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
        || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// A field that starts with an apostrophe followed by one of those, or by
// another apostrophe, is one the guard wrote (or one it must escape).
bool guarded(const QString& value)
{
    return value.size() > 1 && value[0] == QLatin1Char('\'')
        && (formulaStart(value[1]) || value[1] == QLatin1Char('\''));
}

// A number of digits only: no sign, no space, no byte after it.
bool toNumber(const QByteArray& text, qint64 max, qint64* value)
{
    // Eighteen digits at most keep v below 10^18, so v * 10 + digit never overflows qint64. An
    // empty field is no number.
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > max)
        return false;
    *value = v;
    return true;
}

bool toText(const QByteArray& bytes, QString* text)
{
    // Stateless, so each field is decoded on its own; any invalid UTF-8 sets hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

}  // namespace

QString spreadsheetSafe(const QString& value)
{
    // "=SUM(A1)" becomes "'=SUM(A1)". "'=x", which already looks guarded, becomes "''=x", and
    // fromSpreadsheetSafe turns that back into "'=x". "'a" is left as it is.
    if (!value.isEmpty() && (formulaStart(value[0]) || guarded(value)))
        return QLatin1Char('\'') + value;
    return value;
}

QString fromSpreadsheetSafe(const QString& value)
{
    return guarded(value) ? value.mid(1) : value;
}

QString csvField(const QString& raw)
{
    const QString value = spreadsheetSafe(raw);
    // Quotes are added only when a comma, quote or line break would otherwise split or end the
    // field.
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    // Inside quotes, each quote is written twice, as readRecord expects.
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray csvHeader()
{
    // The header is kBom followed by the comma-joined names and CRLF; start() rebuilds its
    // expected text from this.
    QByteArray out(kBom);
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0)
            out += ',';
        out += kHeaderFields[i];
    }
    return out + "\r\n";
}

QByteArray csvLine(const HistoryRow& r)
{
    // The fields follow kHeaderFields. Numbers are plain digits, booleans are written as 0 or 1,
    // and free text goes through csvField.
    const QStringList fields = {
        QString::number(r.sittingId),        kindName(r.sitting.kind),
        QString::number(r.sitting.startMs),  QString::number(r.sitting.endMs),
        QString::number(r.sitting.wpm),      QString::number(r.sitting.effectiveWpm),
        csvField(r.sitting.set),             QString::number(r.item.atMs),
        csvField(r.item.sent),               csvField(r.item.received),
        verdictName(r.item.verdict),         QString::number(r.item.answerMs),
        QString::number(int(r.item.retry)),  QString::number(int(r.item.listenError)),
    };
    return (fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
}

QString sittingMismatch(qint64 sittingId)
{
    return QCoreApplication::translate("HistoryCsv", "sitting %1 is described differently (kind, times, speed or set) by an earlier line")
        .arg(sittingId);
}

HistoryCsvReader::HistoryCsvReader(QIODevice& in, qint64 nowMs) : in_(in), nowMs_(nowMs) {}

// Refills buffer_ in 64 KiB reads and returns -1 once the device has nothing more. consumed_
// counts every byte handed out.
int HistoryCsvReader::byte()
{
    if (pos_ >= buffer_.size()) {
        buffer_ = in_.read(64 * 1024);
        pos_ = 0;
        if (buffer_.isEmpty())
            return -1;
    }
    ++consumed_;
    return static_cast<unsigned char>(buffer_[pos_++]);
}

HistoryCsvReader::Got HistoryCsvReader::readRecord(QString* error)
{
    enum class State { FieldStart, Plain, Quoted, QuoteInQuoted };
    State state = State::FieldStart;
    fields_.clear();
    QByteArray field;
    qsizetype recordBytes = 0;
    // The line on which the record starts, for messages. A quoted field may span lines, so line_
    // can be further on by the time a fault is found.
    recordLine_ = line_;
    auto fault = [&](const QString& why) {
        *error = QCoreApplication::translate("HistoryCsv", "Line %1: %2.").arg(recordLine_).arg(why);
        return Got::Fault;
    };
    for (;;) {
        const int c = byte();
        // At end of input: an open quote is a fault; nothing read at all is End. Otherwise the
        // last field is kept, so a final record without a line end still counts.
        if (c < 0) {
            if (state == State::Quoted)
                return fault(QCoreApplication::translate("HistoryCsv", "a quoted field is not closed"));
            if (state == State::FieldStart && fields_.empty())
                return Got::End;
            fields_.push_back(field);
            return Got::Record;
        }
        if (c == 0)
            return fault(QCoreApplication::translate("HistoryCsv", "it holds a NUL byte"));
        // recordBytes counts every byte of the record, including quotes and separators, and is
        // checked against kMaxRecordBytes.
        if (++recordBytes > kMaxRecordBytes)
            return fault(QCoreApplication::translate("HistoryCsv", "the record is longer than any answer of a history export"));
        // Newlines are counted even inside quotes, so line_ follows the physical lines.
        if (c == '\n')
            ++line_;
        switch (state) {
        case State::Quoted:
            // Inside quotes, commas and line breaks are kept as field content.
            if (c == '"')
                state = State::QuoteInQuoted;
            else
                field += char(c);
            continue;
        case State::QuoteInQuoted:
            // A doubled quote is one literal quote. Any other byte after a closing quote must be a
            // separator or a line end, which then falls through to the shared handling below.
            if (c == '"') {
                field += '"';
                state = State::Quoted;
                continue;
            }
            if (c != ',' && c != '\r' && c != '\n')
                return fault(QCoreApplication::translate("HistoryCsv", "text follows a closing quote"));
            break;
        case State::FieldStart:
            if (c == '"') {
                state = State::Quoted;
                continue;
            }
            break;
        case State::Plain:
            if (c == '"')
                return fault(QCoreApplication::translate("HistoryCsv", "a quote inside a field that is not quoted"));
            break;
        }
        if (c == ',') {
            fields_.push_back(field);
            field.clear();
            state = State::FieldStart;
        } else if (c == '\r' || c == '\n') {
            fields_.push_back(field);
            // The byte after a CR is read. If it is not LF, it is stepped back so the next record
            // starts with it; the step back stays within buffer_ even right after a refill.
            if (c == '\r') {
                // CRLF is one line end; a lone CR ends the record too.
                const int after = byte();
                if (after == '\n')
                    ++line_;
                else if (after >= 0) {
                    --pos_;
                    --consumed_;
                    ++line_;
                }
            }
            return Got::Record;
        } else {
            field += char(c);
            state = State::Plain;
        }
    }
}

bool HistoryCsvReader::start(QString* error)
{
    // peek leaves input without the prefix untouched. The three bytes read here bypass byte(), so
    // consumed_ is raised by hand.
    const QByteArray head = in_.peek(3);
    if (head == QByteArray(kBom)) {
        in_.read(3);
        consumed_ += 3;
    }
    QString why;
    // The expected header is csvHeader without its 3-byte prefix and its CRLF.
    QByteArray expected = csvHeader().mid(3);
    expected.chop(2);
    // The fields are joined again with commas and compared, so the names must match exactly and in
    // order.
    if (readRecord(&why) != Got::Record || QByteArrayList(fields_.begin(), fields_.end()).join(',') != expected) {
        *error = QCoreApplication::translate("HistoryCsv", "The first line is not the header of a history export:\n%1")
                     .arg(QString::fromLatin1(expected));
        return false;
    }
    return true;
}

bool HistoryCsvReader::next(HistoryRow* row, QString* error)
{
    // Cleared so that callers can tell End (empty error) from Fault (readRecord has set it).
    error->clear();
    for (;;) {
        switch (readRecord(error)) {
        case Got::End:
            return false;
        case Got::Fault:
            return false;
        case Got::Record:
            break;
        }
        // A line with nothing on it reads as one empty field and is skipped.
        if (fields_.size() == 1 && fields_[0].isEmpty())
            continue;  // a blank line
        break;
    }
    auto fault = [&](const QString& why) {
        *error = QCoreApplication::translate("HistoryCsv", "Line %1: %2.").arg(recordLine_).arg(why);
        return false;
    };
    const std::vector<QByteArray>& f = fields_;
    if (int(f.size()) != kFieldCount)
        return fault(QCoreApplication::translate("HistoryCsv", "%1 fields instead of %2").arg(f.size()).arg(kFieldCount));
    qint64 sitting, start, end, wpm, effective, at, ms, retry, listen;
    // Ids, times and answer times may be up to 2^50, speeds up to 999, and the two flags only 0 or
    // 1.
    const qint64 big = Q_INT64_C(1) << 50;
    if (!toNumber(f[0], big, &sitting) || !toNumber(f[2], big, &start) || !toNumber(f[3], big, &end)
        || !toNumber(f[4], 999, &wpm) || !toNumber(f[5], 999, &effective) || !toNumber(f[7], big, &at)
        || !toNumber(f[11], big, &ms) || !toNumber(f[12], 1, &retry) || !toNumber(f[13], 1, &listen))
        return fault(QCoreApplication::translate("HistoryCsv", "a number is not valid (only digits, and retry and listen_error 0 or 1)"));
    HistoryRow r;
    QString kind, verdict, set, sent, received;
    if (!toText(f[1], &kind) || !toText(f[10], &verdict) || !toText(f[6], &set) || !toText(f[8], &sent)
        || !toText(f[9], &received))
        return fault(QCoreApplication::translate("HistoryCsv", "a text is not UTF-8"));
    // Echoed values are cut to 40 characters, which keeps the messages short.
    if (!kindFromName(kind, &r.sitting.kind))
        return fault(QCoreApplication::translate("HistoryCsv", "\"%1\" is an unknown kind of sitting").arg(kind.left(40)));
    if (!verdictFromName(verdict, &r.item.verdict))
        return fault(QCoreApplication::translate("HistoryCsv", "\"%1\" is an unknown verdict").arg(verdict.left(40)));
    r.sittingId = sitting;
    r.sitting.startMs = start;
    r.sitting.endMs = end;
    r.sitting.wpm = int(wpm);
    r.sitting.effectiveWpm = int(effective);
    // This undoes the apostrophe added by spreadsheetSafe.
    r.sitting.set = fromSpreadsheetSafe(set);
    r.item.atMs = at;
    r.item.sent = fromSpreadsheetSafe(sent);
    r.item.received = fromSpreadsheetSafe(received);
    // The value is clamped before it narrows to int, so a value of up to 2^50 does not overflow
    // and still stays above kMaxAnswerMs.
    r.item.answerMs = int(std::min<qint64>(ms, kMaxAnswerMs + 1));
    r.item.retry = retry != 0;
    r.item.listenError = listen != 0;
    // rowProblem judges the whole row against nowMs_; a non-empty text becomes the fault reason.
    if (const QString problem = rowProblem(r, nowMs_); !problem.isEmpty())
        return fault(problem);
    *row = std::move(r);
    return true;
}

QByteArray historyToCsv(const std::vector<HistoryRow>& rows)
{
    // With no rows, the output is the header line alone.
    QByteArray out = csvHeader();
    for (const HistoryRow& r : rows)
        out += csvLine(r);
    return out;
}

bool historyFromCsv(const QByteArray& data, std::vector<HistoryRow>* rows, QString* error, qint64 nowMs)
{
    rows->clear();
    // A copy is made because QBuffer takes a non-const QByteArray pointer.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // A negative nowMs means the current time.
    HistoryCsvReader reader(buffer, nowMs < 0 ? QDateTime::currentMSecsSinceEpoch() : nowMs);
    if (!reader.start(error))
        return false;
    std::vector<HistoryRow> parsed;
    std::map<qint64, SittingInfo> sittings;
    HistoryRow row;
    while (reader.next(&row, error)) {
        // The first row of a sitting id records its description, and each later row with that id
        // must match it under sameSitting.
        const auto [found, added] = sittings.emplace(row.sittingId, row.sitting);
        if (!added && !sameSitting(found->second, row.sitting)) {
            *error = QCoreApplication::translate("HistoryCsv", "Line %1: %2.").arg(reader.line()).arg(sittingMismatch(row.sittingId));
            return false;
        }
        parsed.push_back(row);
    }
    // next() returns false both at the end and on a fault; only a non-empty error marks a fault.
    // Rows found before a fault are not kept, and `rows` stays cleared.
    if (!error->isEmpty())
        return false;
    *rows = std::move(parsed);
    return true;
}

}  // namespace ditmora::stats
