/*
 * Writes imported history rows in one transaction: begin() opens it, add() handles each row and
 * commit() ends it, while the destructor rolls back any transaction not committed. Each sitting of
 * the file is mapped either to a history sitting with the same start and kind or to a new one, and
 * the mapping is kept in a temporary table. For a reused sitting, counts of its identical answers
 * go into a second temporary table. That many matching rows of the file then count as already kept
 * instead of being added.
 */
#include "stats/HistoryStoreImport.h"

#include "stats/HistoryCsv.h"
#include "stats/HistoryFile.h"

#include <QSqlError>
#include <QVariant>

namespace ditmora::stats {

namespace {


// Binds positionally, so the list must follow the order of the statement's placeholders.
void bind(QSqlQuery& query, const QVariantList& values)
{
    for (const QVariant& v : values)
        query.addBindValue(v);
}

// One key serves findAnswer_, countAnswer_ and addItem_: the history's sitting row first, then the
// seven answer fields in the order of kAnswerColumns. The verdict and both flags go in as
// integers.
QVariantList answerKey(qint64 sittingRow, const JudgedItem& it)
{
    return {sittingRow,         it.atMs,        sqlText(it.sent), sqlText(it.received), int(it.verdict),
            it.answerMs,        int(it.retry),  int(it.listenError)};
}

// Used twice in loadKnown_, where arg fills each %1, so the columns it selects and the columns it
// groups by are one list.
const char kAnswerColumns[] = "at, sent, received, verdict, answer_ms, retry, listen_error";
const char kAnswerMatch[] = "sitting = ? AND at = ? AND sent = ? AND received = ? AND verdict = ? AND answer_ms = ? "
                            "AND retry = ? AND listen_error = ?";

}  // namespace

HistoryStoreImport::HistoryStoreImport(QSqlDatabase& db)
    : db_(db), findFileSitting_(db), addFileSitting_(db), findSitting_(db), addSitting_(db), loadKnown_(db),
      findAnswer_(db), countAnswer_(db), addItem_(db)
{
}

// open_ is set as soon as BEGIN succeeds and cleared only after COMMIT, so a failure at any step
// in between is rolled back here.
HistoryStoreImport::~HistoryStoreImport()
{
    if (open_)
        exec(db_, QStringLiteral("ROLLBACK"));
}

QString HistoryStoreImport::failed(const QSqlQuery& query)
{
    return plainWords(query.lastError().databaseText());
}

QString HistoryStoreImport::begin()
{
    // IMMEDIATE takes the write lock at once. No other connection writes until COMMIT or ROLLBACK,
    // and a locked file fails here before any row is added.
    if (QString error = exec(db_, QStringLiteral("BEGIN IMMEDIATE")); !error.isEmpty())
        return plainWords(error);
    open_ = true;
    // Temporary tables last as long as the connection, hence IF NOT EXISTS and the DELETEs of rows
    // an earlier import left. For each distinct answer of a reused sitting, import_answers holds
    // how many the history keeps (kept) and how many file rows have matched it so far (seen).
    const QString setup[] = {
        // Finds a kept sitting by its start without reading them all.
        QStringLiteral("CREATE INDEX IF NOT EXISTS sittings_started ON sittings(started)"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS import_sittings(file_id INTEGER PRIMARY KEY, "
                       "row_id INTEGER NOT NULL, known INTEGER NOT NULL, kind INTEGER, started INTEGER, "
                       "ended INTEGER, wpm INTEGER, effective INTEGER, set_name TEXT)"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS import_answers(sitting INTEGER, at INTEGER, sent TEXT, "
                       "received TEXT, verdict INTEGER, answer_ms INTEGER, retry INTEGER, listen_error INTEGER, "
                       "kept INTEGER NOT NULL, seen INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(sitting, at, sent, "
                       "received, verdict, answer_ms, retry, listen_error)) WITHOUT ROWID"),
        QStringLiteral("DELETE FROM temp.import_sittings"),
        QStringLiteral("DELETE FROM temp.import_answers"),
    };
    for (const QString& sql : setup)
        if (QString error = exec(db_, sql); !error.isEmpty())
            return plainWords(error);
    // Prepared once per import and rebound for each row; the chain stops at the first failing
    // prepare.
    const bool prepared =
        findFileSitting_.prepare(QStringLiteral("SELECT row_id, known, kind, started, ended, wpm, effective, set_name "
                                                "FROM temp.import_sittings WHERE file_id = ?"))
        && addFileSitting_.prepare(QStringLiteral("INSERT INTO temp.import_sittings VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        && findSitting_.prepare(
            QStringLiteral("SELECT id FROM sittings WHERE started = ? AND kind = ? ORDER BY id LIMIT 1"))
        && addSitting_.prepare(QStringLiteral("INSERT INTO sittings(kind, started, ended, wpm, effective_wpm, "
                                              "set_name) VALUES(?, ?, ?, ?, ?, ?)"))
        && loadKnown_.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.import_answers(sitting, %1, kept) "
                                             "SELECT sitting_id, %1, count(*) FROM items WHERE sitting_id = ? "
                                             "GROUP BY %1")
                                  .arg(QLatin1String(kAnswerColumns)))
        && findAnswer_.prepare(
            QStringLiteral("SELECT kept, seen FROM temp.import_answers WHERE %1").arg(QLatin1String(kAnswerMatch)))
        && countAnswer_.prepare(
            QStringLiteral("UPDATE temp.import_answers SET seen = seen + 1 WHERE %1").arg(QLatin1String(kAnswerMatch)))
        && addItem_.prepare(QStringLiteral("INSERT INTO items(sitting_id, %1) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(QLatin1String(kAnswerColumns)));
    if (!prepared)
        return plainWords(db_.lastError().databaseText());
    return {};
}

// Cleared first, so a failure below leaves no sitting selected.
QString HistoryStoreImport::switchTo(const HistoryRow& row)
{
    current_ = Current{};
    findFileSitting_.addBindValue(row.sittingId);
    if (!findFileSitting_.exec())
        return failed(findFileSitting_);
    // A file sitting met before is restored with the description it first had. Rows of one sitting
    // therefore need not be contiguous, and later rows are checked against that description.
    if (findFileSitting_.next()) {
        Current c;
        c.fileId = row.sittingId;
        c.rowId = findFileSitting_.value(0).toLongLong();
        c.known = findFileSitting_.value(1).toInt() != 0;
        c.info.kind = SittingKind(findFileSitting_.value(2).toInt());
        c.info.startMs = findFileSitting_.value(3).toLongLong();
        c.info.endMs = findFileSitting_.value(4).toLongLong();
        c.info.wpm = findFileSitting_.value(5).toInt();
        c.info.effectiveWpm = findFileSitting_.value(6).toInt();
        c.info.set = findFileSitting_.value(7).toString();
        findFileSitting_.finish();
        current_ = c;
        return {};
    }
    findFileSitting_.finish();
    const SittingInfo& s = row.sitting;
    Current c{row.sittingId, 0, false, s};
    // Of several history sittings with this start and kind, the lowest id is used.
    bind(findSitting_, {s.startMs, int(s.kind)});
    if (!findSitting_.exec())
        return failed(findSitting_);
    if (findSitting_.next()) {
        // Kept before: its answers are what this file's answers are checked against.
        c.rowId = findSitting_.value(0).toLongLong();
        c.known = true;
        findSitting_.finish();
        // Loads one row per distinct answer of that sitting, with its count as kept; INSERT OR
        // IGNORE leaves rows already loaded untouched.
        loadKnown_.addBindValue(c.rowId);
        if (!loadKnown_.exec())
            return failed(loadKnown_);
    } else {
        findSitting_.finish();
        // A sitting new to the history: current_.known stays false, so its rows are added without
        // answer lookups.
        bind(addSitting_, {int(s.kind), s.startMs, s.endMs, s.wpm, s.effectiveWpm, sqlText(s.set)});
        if (!addSitting_.exec())
            return failed(addSitting_);
        c.rowId = addSitting_.lastInsertId().toLongLong();
    }
    bind(addFileSitting_, {c.fileId, c.rowId, int(c.known), int(s.kind), s.startMs, s.endMs, s.wpm, s.effectiveWpm,
                           sqlText(s.set)});
    if (!addFileSitting_.exec())
        return failed(addFileSitting_);
    current_ = c;
    return {};
}

QString HistoryStoreImport::addKnown(const HistoryRow& row, bool* kept)
{
    // An answer counts as kept while fewer file rows than the history holds have matched it. With
    // kept 2, three identical file rows find seen 0, 1 and 2, so the first two count as kept and
    // the third is added. seen is raised only on a match.
    const QVariantList key = answerKey(current_.rowId, row.item);
    bind(findAnswer_, key);
    if (!findAnswer_.exec())
        return failed(findAnswer_);
    *kept = findAnswer_.next() && findAnswer_.value(1).toLongLong() < findAnswer_.value(0).toLongLong();
    findAnswer_.finish();
    if (*kept) {
        bind(countAnswer_, key);
        if (!countAnswer_.exec())
            return failed(countAnswer_);
    }
    return {};
}

QString HistoryStoreImport::add(const HistoryRow& row)
{
    // Lookups run only when the file sitting changes, so a run of rows of one sitting costs none.
    if (row.sittingId != current_.fileId) {
        if (QString error = switchTo(row); !error.isEmpty())
            return error;
    }
    // A row that describes its sitting differently from the first row with that file id is refused
    // with an error.
    if (!sameSitting(current_.info, row.sitting))
        return sittingMismatch(row.sittingId);
    if (current_.known) {
        bool kept = false;
        if (QString error = addKnown(row, &kept); !error.isEmpty())
            return error;
        if (kept) {
            ++alreadyKept_;
            return {};
        }
    }
    // Added rows do not enter import_answers, so they never count as kept for later rows.
    bind(addItem_, answerKey(current_.rowId, row.item));
    if (!addItem_.exec())
        return failed(addItem_);
    ++added_;
    return {};
}

QString HistoryStoreImport::commit()
{
    // Emptied before COMMIT so the temporary tables hold no rows of this import afterwards.
    exec(db_, QStringLiteral("DELETE FROM temp.import_sittings"));
    exec(db_, QStringLiteral("DELETE FROM temp.import_answers"));
    if (QString error = exec(db_, QStringLiteral("COMMIT")); !error.isEmpty())
        return plainWords(error);
    open_ = false;
    return {};
}

}  // namespace ditmora::stats
