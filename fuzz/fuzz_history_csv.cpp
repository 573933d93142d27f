// An exported history as a hand edit, a spreadsheet, a damaged disk or an
// attacker may leave it. Besides "no crash": a file is read whole or not at
// all (a refusal names its line and keeps no row), what was read is exported
// and read back to the same rows, and the import into a history adds all of it
// or, on any fault, nothing.
#include "stats/HistoryCsv.h"
#include "stats/HistoryFile.h"
#include "stats/HistoryStoreImport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace ditmora::stats;

namespace {

constexpr qint64 kNow = 1'765'000'000'000;

bool sameRows(const std::vector<HistoryRow>& a, const std::vector<HistoryRow>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HistoryRow& x, const HistoryRow& y) {
        return x.sittingId == y.sittingId && sameSitting(x.sitting, y.sitting) && sameAnswer(x.item, y.item);
    });
}

// One history in memory for the whole run, emptied after each input.
QSqlDatabase& history()
{
    static QSqlDatabase db = [] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (!d.open() || !migrate(d).isEmpty())
            std::abort();
        return d;
    }();
    return db;
}

qint64 count(const char* table)
{
    QSqlQuery q(history());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) || !q.next())
        std::abort();
    return q.value(0).toLongLong();
}

// A kept answer the import must never lose or double.
void keepOne()
{
    QSqlQuery q(history());
    if (!q.exec("INSERT INTO sittings(kind, started, ended, wpm) VALUES(0, 1700000000000, 1700000060000, 20)")
        || !q.exec("INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms) "
                   "VALUES(last_insert_rowid(), 1700000000800, 'K', 'K', 0, 800)"))
        std::abort();
}

void empty()
{
    QSqlQuery q(history());
    q.exec("DELETE FROM items");
    q.exec("DELETE FROM sittings");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_history_csv";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<HistoryRow> rows;
    QString error;
    const bool read = historyFromCsv(bytes, &rows, &error, kNow);
    if (!read && (!rows.empty() || !(error.startsWith("Line ") || error.startsWith("The first line"))))
        std::abort();
    if (read) {
        for (const HistoryRow& r : rows)
            if (!rowProblem(r, kNow).isEmpty())
                std::abort();
        std::vector<HistoryRow> again;
        if (!historyFromCsv(historyToCsv(rows), &again, &error, kNow) || !sameRows(rows, again))
            std::abort();
    }

    // The same file through the import: all or nothing, and never a row twice.
    empty();
    keepOne();
    bool imported = false;
    qint64 added = 0;
    {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        HistoryCsvReader reader(in, kNow);
        HistoryStoreImport import(history());
        if (reader.start(&error) && import.begin().isEmpty()) {
            HistoryRow row;
            bool fault = false;
            while (!fault && reader.next(&row, &error))
                fault = !import.add(row).isEmpty();
            if (!fault && error.isEmpty() && import.commit().isEmpty()) {
                imported = true;
                added = import.added();
            }
        }
    }
    if (imported != read)
        std::abort();  // the import refuses exactly what the reader refuses
    if (count("items") != 1 + added)
        std::abort();
    if (imported) {
        // A second import of the same file adds nothing.
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        HistoryCsvReader reader(in, kNow);
        HistoryStoreImport import(history());
        HistoryRow row;
        if (!reader.start(&error) || !import.begin().isEmpty())
            std::abort();
        while (reader.next(&row, &error))
            if (!import.add(row).isEmpty())
                std::abort();
        if (!error.isEmpty() || !import.commit().isEmpty() || import.added() != 0)
            std::abort();
    }
    return 0;
}
