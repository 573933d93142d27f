/*
 * Reads the history database for the statistics in two ways: readHistory turns answers, each with
 * its sitting, into HistoryRow values through Qt's query layer, while readFigures steps through
 * both tables on SQLite's own handle and feeds a FigureTally. Both go through withReader, which
 * refuses any path pathProblem objects to, treats a missing file as an empty history, and opens a
 * read-only connection under a name of its own that it removes afterwards. Each reader first runs
 * checkHistoryFile without the page-by-page check and reads nothing from a version 0 file. Driver
 * errors reach the user through readProblemInWords, with the driver's text kept after the plain
 * words.
 */
#include "stats/HistoryReader.h"

#include "stats/HistoryFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace ditmora::stats {

namespace {

// Numbers the reader connections so that no two ever share a name. Readers on several threads at
// once then never take over one another's connection. It is atomic because the increment may run
// on any thread.
std::atomic<int> readerCounter{0};

QString cannotRead(const QString& driverText)
{
    return readProblemInWords(driverText);
}

// Fills `rows` from an already opened connection and returns true on an empty file without
// touching `rows`. If stepping fails partway, the rows read before the failure stay in `rows` and
// false is returned with the error.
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
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Version 1 had no flags and no overall speed: they read as off and as none.
    const QString effective = version >= 2 ? QStringLiteral("s.effective_wpm") : QStringLiteral("0");
    const QString flags = version >= 2 ? QStringLiteral("i.retry, i.listen_error") : QStringLiteral("0, 0");
    // The answers with their sittings in one pass; the newest only, when that is
    // all that is wanted, so the read costs the same on any size of history.
    // An answer without its sitting (foreign keys were off when it was
    // written) drops out of the join.
    const QString items = newestItems > 0
        ? QStringLiteral("(SELECT * FROM items ORDER BY id DESC LIMIT %1)").arg(newestItems)
        : QStringLiteral("items");
    // With newestItems = 50, the subquery keeps the 50 highest answer ids, and the outer ORDER BY
    // i.id turns them back to oldest first. The %1 and %2 columns keep the positions 6, 12 and 13
    // the same for both schema versions.
    const QString sql = QStringLiteral("SELECT i.sitting_id, s.kind, s.started, s.ended, s.wpm, s.set_name, %1, "
                                       "i.at, i.sent, i.received, i.verdict, i.answer_ms, %2 "
                                       "FROM %3 i JOIN sittings s ON s.id = i.sitting_id ORDER BY i.id")
                            .arg(effective, flags, items);
    if (!query.exec(sql)) {
        *error = cannotRead(query.lastError().text());
        return false;
    }
    rows->clear();
    // -1 matches no sitting id the file hands out, so the first row always converts its sitting.
    qint64 lastSitting = -1;
    SittingInfo info;
    while (query.next()) {
        HistoryRow row;
        row.sittingId = query.value(0).toLongLong();
        // Consecutive answers share their sitting: it is converted once.
        if (row.sittingId != lastSitting) {
            info = SittingInfo();
            const int kind = query.value(1).toInt();
            // A kind this program does not know, from a damaged or foreign-edited file, is read as
            // SelfTest rather than cast out of range.
            info.kind = kind >= 0 && kind < kSittingKindCount ? SittingKind(kind) : SittingKind::SelfTest;
            info.startMs = query.value(2).toLongLong();
            info.endMs = query.value(3).toLongLong();
            info.wpm = query.value(4).toInt();
            info.set = query.value(5).toString();
            info.effectiveWpm = query.value(6).toInt();
            lastSitting = row.sittingId;
        }
        row.sitting = info;
        row.item.atMs = query.value(7).toLongLong();
        row.item.sent = query.value(8).toString();
        row.item.received = query.value(9).toString();
        const int verdict = query.value(10).toInt();
        // A verdict outside 0..2 counts as Wrong, so a stray value never becomes a right answer.
        row.item.verdict = verdict >= 0 && verdict <= 2 ? Verdict(verdict) : Verdict::Wrong;
        row.item.answerMs = query.value(11).toInt();
        row.item.retry = query.value(12).toInt() != 0;
        row.item.listenError = query.value(13).toInt() != 0;
        rows->push_back(std::move(row));
    }
    // next() returns false both at the end and on a failed step; only lastError tells the two
    // apart.
    if (query.lastError().isValid()) {
        *error = cannotRead(query.lastError().text());
        return false;
    }
    return true;
}

// Opens the file read-only on a connection of this thread's own and runs
// `read` on it; the connection is gone when this returns.
template <typename Read>
bool withReader(const QString& path, QString* error, Read read)
{
    const QString problem = pathProblem(path, false);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // No file yet: success with nothing read, the same as an empty history.
    if (!QFileInfo::exists(path))
        return true;
    const QString name = QStringLiteral("ditmora-history-reader-%1").arg(++readerCounter);
    bool ok = false;
    {
        QSqlDatabase db;
        const QString failed = openReadConnection(db, name, path);
        if (!failed.isEmpty())
            *error = QCoreApplication::translate("HistoryReader", "The history file cannot be opened: %1.").arg(failed);
        else
            ok = read(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A statement on the driver's own handle: the figures step through millions of
// rows, where a value object per column would cost more than the read.
class Statement {
public:
    // On a failed prepare stmt_ stays null, which ok() reports. Finalizing a null statement does
    // nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A text column as UTF-16 without a heap block for the common case of a single
// ASCII character.
struct ColumnText {
    char16_t one[1] = {};
    QString many;
    QStringView view;

    // `view` points into `one` or `many` of this object, so it holds only until the next read. A
    // NULL or empty column gives a null view. One byte below 0x80, such as "e", goes into `one`
    // without allocating, while "é" (two bytes) is decoded into `many`.
    void read(sqlite3_stmt* stmt, int column)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        if (bytes == 0 || text == nullptr) {
            view = QStringView();
        } else if (bytes == 1 && uchar(text[0]) < 0x80) {
            one[0] = char16_t(text[0]);
            view = QStringView(one, 1);
        } else {
            many = QString::fromUtf8(text, bytes);
            view = many;
        }
    }
};

// Maps the file's sitting ids to the tally's: an array when the ids are dense,
// as the file hands them out, a hash otherwise.
class SittingIndex {
public:
    void add(qint64 id, int index) { pending_.emplace_back(id, index); }
    // Every add must come before build, and find before build returns -1. For example, 1000
    // sittings with ids 1..1000 give range 1000 ≤ 4·1000+4096, so a dense array is used. Two
    // sittings with ids 1 and 10,000,000 give a range far above 4104, so a hash is used. The range
    // > 0 test also catches a difference that overflowed. Slots the array has no sitting for hold
    // -1.
    void build()
    {
        if (pending_.empty())
            return;
        const auto [low, high] = std::minmax_element(pending_.begin(), pending_.end());
        low_ = low->first;
        const qint64 range = high->first - low_ + 1;
        if (range > 0 && range <= 4 * qint64(pending_.size()) + 4096) {
            dense_.assign(std::size_t(range), -1);
            for (const auto& [id, index] : pending_)
                dense_[std::size_t(id - low_)] = index;
        } else {
            for (const auto& [id, index] : pending_)
                sparse_.emplace(id, index);
        }
        pending_.clear();
        pending_.shrink_to_fit();
    }
    int find(qint64 id) const
    {
        if (!dense_.empty()) {
            const qint64 at = id - low_;
            return at >= 0 && at < qint64(dense_.size()) ? dense_[std::size_t(at)] : -1;
        }
        const auto found = sparse_.find(id);
        return found == sparse_.end() ? -1 : found->second;
    }

private:
    std::vector<std::pair<qint64, int>> pending_;
    std::vector<int> dense_;
    qint64 low_ = 0;
    std::unordered_map<qint64, int> sparse_;
};

QString errorOf(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Reads in two passes. First each sitting is registered with the tally, which returns its index,
// or a negative value when the filter leaves it out. Then each answer is added under the index its
// sitting id maps to. If the sittings cannot even be prepared, every answer goes under one
// placeholder sitting with id 0, and true is returned with a warning in `error`. A cancel is
// checked every 65536 answers and returns false with `error` left as it was.
bool tallyFile(sqlite3* db, FigureTally& tally, QString* error, const std::atomic<bool>* cancel)
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    SittingIndex index;
    QString problem;
    {
        Statement sittings(db, "SELECT id, kind, started, set_name FROM sittings");
        if (!sittings.ok()) {
            // What can be read is shown: the answers, without their sittings'
            // kinds and dates.
            problem = errorOf(db);
        } else {
            // Consecutive sittings mostly share a set name. The last bytes are deep-copied,
            // because fromRawData only points into SQLite's buffer, which the next step may reuse.
            // Only a changed name then costs a UTF-8 conversion.
            QByteArray lastSetBytes;
            QString lastSet;
            int step = 0;
            while ((step = sqlite3_step(sittings.get())) == SQLITE_ROW) {
                const qint64 id = sqlite3_column_int64(sittings.get(), 0);
                const int kind = sqlite3_column_int(sittings.get(), 1);
                const qint64 started = sqlite3_column_int64(sittings.get(), 2);
                const auto* setText = reinterpret_cast<const char*>(sqlite3_column_text(sittings.get(), 3));
                const QByteArray setBytes = QByteArray::fromRawData(setText ? setText : "",
                                                                    sqlite3_column_bytes(sittings.get(), 3));
                if (setBytes != lastSetBytes) {
                    lastSetBytes = QByteArray(setBytes.constData(), setBytes.size());
                    lastSet = QString::fromUtf8(lastSetBytes);
                }
                const SittingKind k = kind >= 0 && kind < kSittingKindCount ? SittingKind(kind) : SittingKind::SelfTest;
                const int at = tally.addSitting(id, k, started, lastSet);
                if (at >= 0)
                    index.add(id, at);
            }
            if (step != SQLITE_DONE) {
                *error = cannotRead(errorOf(db));
                return false;
            }
        }
    }
    index.build();
    const bool noSittings = !problem.isEmpty();
    const int unknown = noSittings ? tally.addSitting(0, SittingKind::SelfTest, 0, QString()) : -1;

    Statement items(db, "SELECT sitting_id, sent, received, verdict, answer_ms FROM items");
    if (!items.ok()) {
        *error = cannotRead(errorOf(db));
        return false;
    }
    ColumnText sent;
    ColumnText received;
    int step = 0;
    qint64 rows = 0;
    while ((step = sqlite3_step(items.get())) == SQLITE_ROW) {
        if ((++rows & 0xffff) == 0 && cancelled())
            return false;
        // Without sittings, every answer falls to the placeholder.
        const int sitting = noSittings ? unknown : index.find(sqlite3_column_int64(items.get(), 0));
        if (sitting < 0)
            continue;  // left out by the filter, or an answer without its sitting
        sent.read(items.get(), 1);
        received.read(items.get(), 2);
        const int v = sqlite3_column_int(items.get(), 3);
        const Verdict verdict = v >= 0 && v <= 2 ? Verdict(v) : Verdict::Wrong;
        tally.addAnswer(sitting, sent.view, received.view, verdict, sqlite3_column_int(items.get(), 4));
    }
    if (step != SQLITE_DONE) {
        *error = cannotRead(errorOf(db));
        return false;
    }
    if (noSittings)
        *error = QCoreApplication::translate("HistoryReader", "The sittings of the history cannot be read, only its answers: kinds and dates are "
                                                              "missing below. (%1)")
                     .arg(problem);
    return true;
}

}  // namespace

// "database is locked", for example, gives the Locked sentence followed by " (database is
// locked)". An empty driver text gives the plain sentence alone.
QString readProblemInWords(const QString& driverText)
{
    QString words;
    switch (databaseProblem(driverText)) {
    case DatabaseProblem::Locked:
        words = QCoreApplication::translate("HistoryReader", "The history file is held locked by another program; the statistics can be read "
                                                             "once it lets go. Try again in a moment.");
        break;
    case DatabaseProblem::CannotOpen:
        words = QCoreApplication::translate("HistoryReader", "The history file cannot be opened: its folder or the file may not be readable "
                                                             "for you.");
        break;
    case DatabaseProblem::WrongTables:
        words = QCoreApplication::translate("HistoryReader", "The history file lacks part of what Ditmora keeps (another program may have "
                                                             "changed it).");
        break;
    case DatabaseProblem::Damaged:
    case DatabaseProblem::NotADatabase: words = QCoreApplication::translate("HistoryReader", "The history file is damaged."); break;
    default: words = QCoreApplication::translate("HistoryReader", "The history file cannot be read."); break;
    }
    if (driverText.trimmed().isEmpty())
        return words;
    // The driver's own words stay, after the plain ones, for whoever helps.
    return QStringLiteral("%1 (%2)").arg(words, driverText.trimmed());
}

bool readHistory(const QString& path, std::vector<HistoryRow>* rows, QString* error, int newestItems)
{
    // Cleared before anything is checked, so a refused path or a missing or empty file leaves no
    // old rows behind.
    rows->clear();
    return withReader(path, error, [&](QSqlDatabase& db) { return readRows(db, rows, error, newestItems); });
}

bool readFigures(const QString& path, const HistoryFilter& filter, HistoryFigures* figures, QString* error,
                 int busyTimeoutMs, const std::atomic<bool>* cancel)
{
    *figures = HistoryFigures();
    error->clear();
    return withReader(path, error, [&](QSqlDatabase& db) {
        // The SQLite driver hands out its connection as a QVariant typed "sqlite3*". Any other
        // type, or a null pointer, means the raw calls below have no database to work on.
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || *static_cast<sqlite3* const*>(handle.constData()) == nullptr) {
            *error = QCoreApplication::translate("HistoryReader", "The history file cannot be read: the SQLite driver is missing.");
            return false;
        }
        sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
        // The caller's timeout replaces the one openReadConnection chose for this connection.
        sqlite3_busy_timeout(raw, busyTimeoutMs);
        int version = 0;
        const QString problem = checkHistoryFile(db, &version, false);
        if (!problem.isEmpty()) {
            // Its other texts are in plain words already.
            *error = problem.contains(QLatin1String("locked")) ? readProblemInWords(problem) : problem;
            return false;
        }
        if (version == 0)
            return true;
        // One snapshot for both tables: answers written meanwhile are not
        // counted without their sitting.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        FigureTally tally(filter);
        const bool ok = tallyFile(raw, tally, error, cancel);
        // The transaction is only read under, so it is committed whether the tally succeeded or
        // not.
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        // On failure `figures` stays the empty value it was reset to at the start.
        if (ok)
            *figures = tally.finish();
        return ok;
    });
}

}  // namespace ditmora::stats
