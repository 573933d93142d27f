/*
 * Copies every answer of the history database into a CSV file through a QSaveFile, so the target
 * only changes once a whole file has been written. exportHistoryCsv checks both paths first. It
 * then opens the save file and a read connection with a name of its own, and hands both to
 * writeRows. writeRows writes the header, then streams the joined item and sitting rows in item
 * order, in batches. A history file that does not exist gives a file holding only the header. On
 * any failure the temporary file is thrown away, and the connection is always closed and removed
 * before returning.
 */
#include "stats/HistoryCsvExport.h"

#include "files/TargetFile.h"
#include "stats/HistoryCsv.h"
#include "stats/HistoryFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace ditmora::stats {

namespace {

// Qt registers database connections by name across the whole process, so each export needs a name
// of its own. The counter is atomic because exports may run on several threads at once.
std::atomic<int> exportCounter{0};

// A read snapshot over the whole export: the writer may go on committing
// answers meanwhile, and none of them half-appears in the file.
bool writeRows(QSqlDatabase& db, QSaveFile& out, QString* error, ExportOutcome* outcome,
               HistoryStore::Progress* progress)
{
    int version = 0;
    if (QString problem = checkHistoryFile(db, &version, false); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // The header goes out before the version test, so even a new, empty history exports a file
    // with its header row.
    out.write(csvHeader());
    if (version == 0)
        return true;  // a new, empty file
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The count and the rows below are read inside this one transaction, so progress->total
    // describes the same rows the loop walks through.
    if (!query.exec(QStringLiteral("BEGIN"))) {
        *error = QCoreApplication::translate("HistoryCsvExport", "The history file cannot be read: %1.").arg(plainWords(query.lastError().databaseText()));
        return false;
    }
    auto readFailed = [&] {
        *error = QCoreApplication::translate("HistoryCsvExport", "The history file cannot be read: %1.").arg(plainWords(query.lastError().databaseText()));
        return false;
    };
    if (!query.exec(QStringLiteral("SELECT count(*) FROM items")) || !query.next())
        return readFailed();
    if (progress)
        progress->total = query.value(0).toLongLong();
    // Version 1 files have no retry, listen_error or effective_wpm columns. Constant zeros keep
    // result columns 11 to 13 in the same places for both versions.
    const QString flags = version >= 2 ? QStringLiteral("i.retry, i.listen_error, s.effective_wpm")
                                       : QStringLiteral("0, 0, 0");
    if (!query.exec(QStringLiteral("SELECT s.id, s.kind, s.started, s.ended, s.wpm, s.set_name, i.at, i.sent, "
                                   "i.received, i.verdict, i.answer_ms, %1 FROM items i JOIN sittings s "
                                   "ON s.id = i.sitting_id ORDER BY i.id")
                        .arg(flags)))
        return readFailed();
    // Taken once, so every row is checked against the same moment.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QByteArray chunk;
    qint64 done = 0;
    while (query.next()) {
        HistoryRow r;
        r.sittingId = query.value(0).toLongLong();
        const int kind = query.value(1).toInt();
        const int verdict = query.value(9).toInt();
        r.sitting.startMs = query.value(2).toLongLong();
        r.sitting.endMs = query.value(3).toLongLong();
        r.sitting.wpm = query.value(4).toInt();
        r.sitting.set = query.value(5).toString();
        r.item.atMs = query.value(6).toLongLong();
        r.item.sent = query.value(7).toString();
        r.item.received = query.value(8).toString();
        r.item.answerMs = query.value(10).toInt();
        r.item.retry = query.value(11).toInt() != 0;
        r.item.listenError = query.value(12).toInt() != 0;
        r.sitting.effectiveWpm = query.value(13).toInt();
        // Counts every row read, left out or not, so that done runs up to the same total as
        // count(*).
        ++done;
        // The range check comes before the casts to SittingKind and Verdict below. A row refused
        // here or by rowProblem is only counted, so every line that is written can be imported
        // again.
        if (kind < 0 || kind >= kSittingKindCount || verdict < 0 || verdict > 2 || !rowProblem(r, now).isEmpty()) {
            if (outcome)
                ++outcome->leftOut;
            continue;
        }
        r.sitting.kind = SittingKind(kind);
        r.item.verdict = Verdict(verdict);
        chunk += csvLine(r);
        if (outcome)
            ++outcome->written;
        // Rows are written in batches of 256 KiB. Progress and cancel are looked at only at a
        // batch boundary, so an export smaller than one batch is never cancelled midway.
        if (chunk.size() >= 256 * 1024) {
            out.write(chunk);
            chunk.clear();
            if (progress) {
                progress->done = done;
                if (progress->cancel.load()) {
                    *error = QCoreApplication::translate("HistoryCsvExport", "The export was cancelled.");
                    return false;
                }
            }
        }
    }
    // query.next() returns false both at the end and on a read error; lastError tells the two
    // apart.
    if (query.lastError().isValid())
        return readFailed();
    out.write(chunk);
    if (progress)
        progress->done = done;
    return true;
}

}  // namespace

QString csvTargetProblem(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        return QCoreApplication::translate("HistoryCsvExport", "%1 is a symbolic link; choose the file itself").arg(path);
    return files::targetProblem(path);
}

bool exportHistoryCsv(const QString& historyPath, const QString& csvPath, QString* error, ExportOutcome* outcome,
                      HistoryStore::Progress* progress)
{
    if (QString problem = csvTargetProblem(csvPath); !problem.isEmpty()) {
        *error = QCoreApplication::translate("HistoryCsvExport", "Nothing was exported: %1.").arg(problem);
        return false;
    }
    if (QString problem = pathProblem(historyPath, false); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    ExportOutcome counted;
    QSaveFile out(csvPath);
    // Without the direct-write fallback, QSaveFile refuses to write straight into the target when
    // it cannot make a temporary file, so a failed export never leaves a half-written target.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QCoreApplication::translate("HistoryCsvExport", "%1 cannot be written: %2").arg(csvPath, out.errorString());
        return false;
    }
    bool ok = true;
    if (QFileInfo::exists(historyPath)) {
        const QString name = QStringLiteral("ditmora-history-export-%1").arg(++exportCounter);
        {
            // The inner scope destroys the QSqlDatabase handle before removeDatabase, which
            // expects no handle to the connection to remain.
            QSqlDatabase db;
            // Off the window's thread: waiting a little for another program's lock is fine.
            if (QString problem = openReadConnection(db, name, historyPath, 1500); !problem.isEmpty()) {
                *error = QCoreApplication::translate("HistoryCsvExport", "The history file cannot be opened: %1.").arg(problem);
                ok = false;
            } else {
                ok = writeRows(db, out, error, &counted, progress);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } else {
        out.write(csvHeader());
    }
    if (!ok) {
        // cancelWriting followed by commit discards the temporary file; the commit then fails, and
        // the target keeps its old contents.
        out.cancelWriting();
        out.commit();
        return false;
    }
    if (!out.commit()) {
        *error = QCoreApplication::translate("HistoryCsvExport", "%1 cannot be written: %2").arg(csvPath, out.errorString());
        return false;
    }
    // The counts reach the caller only when the file was committed.
    if (outcome)
        *outcome = counted;
    return true;
}

}  // namespace ditmora::stats
