// The history as CSV at the size of years of practice: 2 000 000 answers in
// 20 000 sittings exported, imported into a new history, and imported again
// into it (every row already kept), each with its time and the peak resident
// memory it added. Both stream: memory must not grow with the history.
//
// Run with QT_QPA_PLATFORM=offscreen (make bench does).
#include "ProcessMemory.h"
#include "stats/HistoryCsvExport.h"
#include "stats/HistoryFile.h"
#include "stats/HistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace ditmora;
using Clock = std::chrono::steady_clock;

namespace {

// 20 000 sittings of 100 answers each give the 2 000 000 answers.
constexpr int kSittings = 20'000;
constexpr int kPerSitting = 100;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Written straight through SQL in one transaction: the store's own path is
// one transaction per answer, far too slow to build this many.
void build(const QString& path)
{
    {
        // Constructed, flushed and destroyed first, so the tables exist and the store has released
        // the file before the raw connection opens it.
        stats::HistoryStore store(path);  // the tables, as the program makes them
        store.flush();
    }
    {
        // A named connection so removeDatabase can drop it; the database and queries live in the
        // inner scope so they are gone before that call.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "build");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Skipping syncs is acceptable here: the file is thrown away and only its content matters.
        q.exec("PRAGMA synchronous=OFF");
        db.transaction();
        QSqlQuery sitting(db);
        sitting.prepare("INSERT INTO sittings(kind, started, ended, wpm, effective_wpm, set_name) VALUES(?, ?, ?, ?, ?, ?)");
        QSqlQuery item(db);
        item.prepare("INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms, retry, listen_error) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        const qint64 start = 1'600'000'000'000;
        for (int s = 0; s < kSittings; ++s) {
            // Sittings start one hour apart and last 10 minutes; answers come 4 s apart, so the
            // 100th lands at 396 s, inside its sitting.
            const qint64 begun = start + qint64(s) * 3'600'000;
            // Bound in column order: kind cycles through 0 to 3, effective_wpm is 15 only for
            // every third sitting, and set names repeat every 40 sittings.
            for (const QVariant& v : QVariantList{s % 4, begun, begun + 600'000, 20, s % 3 ? 0 : 15,
                                                  QStringLiteral("Koch lesson %1").arg(s % 40)})
                sitting.addBindValue(v);
            sitting.exec();
            const qint64 row = sitting.lastInsertId().toLongLong();
            for (int i = 0; i < kPerSitting; ++i) {
                // The sent letter walks the 36 characters, offset by the sitting; an answer is
                // wrong when (7s + i) is a multiple of 9, e.g. sitting 0 at answers 0, 9, 18 and
                // so on, about one in nine.
                const QString sent = letters.mid((s + i) % letters.size(), 1);
                const bool wrong = (s * 7 + i) % 9 == 0;
                for (const QVariant& v :
                     QVariantList{row, begun + i * 4000, sent, wrong ? QStringLiteral("E") : sent, wrong ? 1 : 0,
                                  300 + (i * 37) % 2000, 0, 0})
                    item.addBindValue(v);
                item.exec();
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("build");
}

// The peak (VmHWM) is compared with the resident size (VmRSS) taken before the step; both are read
// as KiB, hence the division by 1024 for MiB.
void report(const char* what, double seconds, long baseKiB)
{
    const long peak = bench::statusKiB("VmHWM");
    std::printf("  %-52s %6.1f s   peak resident %5.0f MiB (+%4.0f MiB)\n", what, seconds, peak / 1024.0,
                (peak - baseKiB) / 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + "/ditmora-bench-XXXXXX");
    const QString history = folder.path() + "/history.sqlite";
    const QString csv = folder.path() + "/history.csv";
    std::printf("History as CSV: %d answers in %d sittings\n", kSittings * kPerSitting, kSittings);
    const auto built = Clock::now();
    build(history);
    std::printf("  (history built in %.1f s, %.0f MiB)\n", secondsSince(built), QFileInfo(history).size() / 1048576.0);

    // The peak is reset before each step so the VmHWM it reports belongs to that step alone.
    bench::resetPeak();
    long base = bench::statusKiB("VmRSS");
    auto start = Clock::now();
    QString error;
    stats::ExportOutcome exported;
    if (!stats::exportHistoryCsv(history, csv, &error, &exported)) {
        std::printf("export failed: %s\n", qPrintable(error));
        return 1;
    }
    report("export", secondsSince(start), base);
    std::printf("  (%lld answers, %.0f MiB of CSV)\n", exported.written, QFileInfo(csv).size() / 1048576.0);

    {
        // Flushed before the timing starts, so creating the empty tables is not counted in the
        // import.
        stats::HistoryStore fresh(folder.path() + "/fresh.sqlite");
        fresh.flush();
        bench::resetPeak();
        base = bench::statusKiB("VmRSS");
        start = Clock::now();
        stats::HistoryStore::ImportOutcome outcome;
        if (!fresh.importCsv(csv, &error, &outcome)) {
            std::printf("import failed: %s\n", qPrintable(error));
            return 1;
        }
        report("import into a new history", secondsSince(start), base);
        bench::resetPeak();
        base = bench::statusKiB("VmRSS");
        start = Clock::now();
        // The second import meets only rows the first one added, so its outcome reports them as
        // already kept rather than added.
        stats::HistoryStore::ImportOutcome again;
        fresh.importCsv(csv, &error, &again);
        report("the same file again (every answer kept already)", secondsSince(start), base);
        std::printf("  (added %lld, then %lld added and %lld recognised)\n", outcome.added, again.added,
                    again.alreadyKept);
    }
    return 0;
}
