#include "stats/HistoryCsv.h"

#include <QStringList>

namespace ditmora::stats {

namespace {

const QStringList kHeader = {
    QStringLiteral("sitting"),  QStringLiteral("kind"),          QStringLiteral("sitting_start"),
    QStringLiteral("sitting_end"), QStringLiteral("wpm"),        QStringLiteral("effective_wpm"),
    QStringLiteral("set"),      QStringLiteral("time"),          QStringLiteral("sent"),
    QStringLiteral("received"), QStringLiteral("verdict"),       QStringLiteral("answer_ms"),
    QStringLiteral("retry"),    QStringLiteral("listen_error"),
};

bool toNumber(const QString& text, qint64 min, qint64 max, qint64* value)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < min || v > max)
        return false;
    *value = v;
    return true;
}

}  // namespace

QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray historyToCsv(const std::vector<HistoryRow>& rows)
{
    QString out = kHeader.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const HistoryRow& r : rows) {
        const QStringList fields = {
            QString::number(r.sittingId),        kindName(r.sitting.kind),
            QString::number(r.sitting.startMs),  QString::number(r.sitting.endMs),
            QString::number(r.sitting.wpm),      QString::number(r.sitting.effectiveWpm),
            csvField(r.sitting.set),             QString::number(r.item.atMs),
            csvField(r.item.sent),               csvField(r.item.received),
            verdictName(r.item.verdict),         QString::number(r.item.answerMs),
            QString::number(int(r.item.retry)),  QString::number(int(r.item.listenError)),
        };
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

bool parseCsv(const QString& text, std::vector<QStringList>* records, int* badLine)
{
    records->clear();
    QStringList record;
    QString field;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool fieldStarted = false;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') && !fieldStarted) {
            // A quoted field: runs to the quote not followed by another.
            ++i;
            for (;;) {
                if (i >= n) {
                    *badLine = line;
                    return false;
                }
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == QLatin1Char('\n'))
                    ++line;
                field += text[i++];
            }
            fieldStarted = true;
            if (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) {
                *badLine = line;
                return false;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            record << field;
            field.clear();
            fieldStarted = false;
            records->push_back(record);
            record.clear();
            i += (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            ++line;
        } else {
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    if (fieldStarted || !record.isEmpty()) {
        record << field;
        records->push_back(record);
    }
    return true;
}

bool historyFromCsv(const QByteArray& data, std::vector<HistoryRow>* rows, QString* error)
{
    rows->clear();
    if (data.size() > kMaxCsvBytes) {
        *error = QStringLiteral("The file is too large to be a history export (over %1 MB).")
                     .arg(kMaxCsvBytes / (1024 * 1024));
        return false;
    }
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<QStringList> records;
    int badLine = 0;
    if (!parseCsv(text, &records, &badLine)) {
        *error = QStringLiteral("Line %1: a quoted field is not closed properly.").arg(badLine);
        return false;
    }
    if (records.empty() || records.front() != kHeader) {
        *error = QStringLiteral("The first line is not the header of a history export:\n%1")
                     .arg(kHeader.join(QLatin1Char(',')));
        return false;
    }
    std::vector<HistoryRow> parsed;
    parsed.reserve(records.size());
    for (std::size_t r = 1; r < records.size(); ++r) {
        const QStringList& f = records[r];
        const int line = int(r) + 1;
        if (f.size() == 1 && f[0].isEmpty())
            continue;  // a blank line
        if (f.size() != kHeader.size()) {
            *error = QStringLiteral("Record %1 has %2 fields instead of %3.").arg(line).arg(f.size()).arg(kHeader.size());
            return false;
        }
        HistoryRow row;
        qint64 sitting, start, end, wpm, effective, at, ms, retry, listen;
        const qint64 big = Q_INT64_C(1) << 50;
        const bool numbers = toNumber(f[0], 0, big, &sitting) && toNumber(f[2], 0, big, &start)
            && toNumber(f[3], 0, big, &end) && toNumber(f[4], 0, 999, &wpm) && toNumber(f[5], 0, 999, &effective)
            && toNumber(f[7], 0, big, &at) && toNumber(f[11], 0, 24LL * 3600 * 1000, &ms)
            && toNumber(f[12], 0, 1, &retry) && toNumber(f[13], 0, 1, &listen);
        if (!numbers) {
            *error = QStringLiteral("Record %1 holds a number that is not valid.").arg(line);
            return false;
        }
        if (!kindFromName(f[1], &row.sitting.kind) || !verdictFromName(f[10], &row.item.verdict)) {
            *error = QStringLiteral("Record %1 names an unknown kind of sitting or verdict.").arg(line);
            return false;
        }
        row.sittingId = sitting;
        row.sitting.startMs = start;
        row.sitting.endMs = end;
        row.sitting.wpm = int(wpm);
        row.sitting.effectiveWpm = int(effective);
        row.sitting.set = f[6];
        row.item.atMs = at;
        row.item.sent = f[8];
        row.item.received = f[9];
        row.item.answerMs = int(ms);
        row.item.retry = retry != 0;
        row.item.listenError = listen != 0;
        parsed.push_back(std::move(row));
    }
    *rows = std::move(parsed);
    return true;
}

}  // namespace ditmora::stats
