#include "stats/HistoryReader.h"

#include "stats/HistoryFile.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>

namespace ditmora::stats {

namespace {

std::atomic<int> readerCounter{0};

bool readRows(QSqlDatabase& db, std::vector<HistoryRow>* rows, QString* error, int newestItems)
{
    int version = 0;
    const QString problem = checkHistoryFile(db, &version, false);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    if (version == 0)
        return true;  // an empty file: nothing kept yet
    // Version 1 had no flags and no overall speed: they read as off and zero.
    const QString flags = version >= 2 ? QStringLiteral("i.retry, i.listen_error, s.effective_wpm")
                                       : QStringLiteral("0, 0, 0");
    QString sql = QStringLiteral("SELECT i.session_id, s.kind, s.started, s.ended, s.wpm, s.set_name, i.at, i.sent, "
                                 "i.received, i.verdict, i.answer_ms, %1 FROM items i JOIN sessions s "
                                 "ON s.id = i.session_id")
                      .arg(flags);
    if (newestItems > 0)
        sql += QStringLiteral(" ORDER BY i.id DESC LIMIT %1").arg(newestItems);
    else
        sql += QStringLiteral(" ORDER BY i.id");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        *error = QStringLiteral("The history file cannot be read: %1.").arg(query.lastError().text());
        return false;
    }
    rows->clear();
    while (query.next()) {
        HistoryRow row;
        row.sessionId = query.value(0).toLongLong();
        const int kind = query.value(1).toInt();
        row.session.kind = kind >= 0 && kind < kSessionKindCount ? SessionKind(kind) : SessionKind::SelfTest;
        row.session.startMs = query.value(2).toLongLong();
        row.session.endMs = query.value(3).toLongLong();
        row.session.wpm = query.value(4).toInt();
        row.session.set = query.value(5).toString();
        row.item.atMs = query.value(6).toLongLong();
        row.item.sent = query.value(7).toString();
        row.item.received = query.value(8).toString();
        const int verdict = query.value(9).toInt();
        row.item.verdict = verdict >= 0 && verdict <= 2 ? Verdict(verdict) : Verdict::Wrong;
        row.item.answerMs = query.value(10).toInt();
        row.item.retry = query.value(11).toInt() != 0;
        row.item.listenError = query.value(12).toInt() != 0;
        row.session.effectiveWpm = query.value(13).toInt();
        rows->push_back(std::move(row));
    }
    if (query.lastError().isValid()) {
        *error = QStringLiteral("The history file cannot be read: %1.").arg(query.lastError().text());
        return false;
    }
    if (newestItems > 0)
        std::reverse(rows->begin(), rows->end());
    return true;
}

}  // namespace

bool readHistory(const QString& path, std::vector<HistoryRow>* rows, QString* error, int newestItems)
{
    rows->clear();
    QString problem = pathProblem(path, false);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    if (!QFileInfo::exists(path))
        return true;
    const QString name = QStringLiteral("ditmora-history-reader-%1").arg(++readerCounter);
    bool ok = false;
    {
        QSqlDatabase db;
        problem = openConnection(db, name, path, true);
        if (!problem.isEmpty())
            *error = QStringLiteral("The history file cannot be opened: %1.").arg(problem);
        else
            ok = readRows(db, rows, error, newestItems);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace ditmora::stats
