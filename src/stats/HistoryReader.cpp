#include "stats/HistoryReader.h"

#include "stats/HistoryFile.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <unordered_map>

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
    // Sittings first, once each: the answers then carry only their own columns,
    // which halves the values a large history has to convert.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString effective = version >= 2 ? QStringLiteral("effective_wpm") : QStringLiteral("0");
    if (!query.exec(QStringLiteral("SELECT id, kind, started, ended, wpm, set_name, %1 FROM sittings").arg(effective))) {
        *error = QStringLiteral("The history file cannot be read: %1.").arg(query.lastError().text());
        return false;
    }
    std::unordered_map<qint64, SittingInfo> sittings;
    while (query.next()) {
        SittingInfo info;
        const int kind = query.value(1).toInt();
        info.kind = kind >= 0 && kind < kSittingKindCount ? SittingKind(kind) : SittingKind::SelfTest;
        info.startMs = query.value(2).toLongLong();
        info.endMs = query.value(3).toLongLong();
        info.wpm = query.value(4).toInt();
        info.set = query.value(5).toString();
        info.effectiveWpm = query.value(6).toInt();
        sittings.emplace(query.value(0).toLongLong(), std::move(info));
    }
    // Version 1 had no flags: they read as off.
    const QString flags = version >= 2 ? QStringLiteral("retry, listen_error") : QStringLiteral("0, 0");
    QString sql = QStringLiteral("SELECT sitting_id, at, sent, received, verdict, answer_ms, %1 FROM items").arg(flags);
    if (newestItems > 0)
        sql += QStringLiteral(" ORDER BY id DESC LIMIT %1").arg(newestItems);
    else
        sql += QStringLiteral(" ORDER BY id");
    if (!query.exec(sql)) {
        *error = QStringLiteral("The history file cannot be read: %1.").arg(query.lastError().text());
        return false;
    }
    rows->clear();
    while (query.next()) {
        HistoryRow row;
        row.sittingId = query.value(0).toLongLong();
        const auto sitting = sittings.find(row.sittingId);
        if (sitting == sittings.end())
            continue;  // an answer without its sitting (foreign keys were off when it was written)
        row.sitting = sitting->second;
        row.item.atMs = query.value(1).toLongLong();
        row.item.sent = query.value(2).toString();
        row.item.received = query.value(3).toString();
        const int verdict = query.value(4).toInt();
        row.item.verdict = verdict >= 0 && verdict <= 2 ? Verdict(verdict) : Verdict::Wrong;
        row.item.answerMs = query.value(5).toInt();
        row.item.retry = query.value(6).toInt() != 0;
        row.item.listenError = query.value(7).toInt() != 0;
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
        problem = openReadConnection(db, name, path);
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
