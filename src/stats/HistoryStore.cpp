#include "stats/HistoryStore.h"

#include "stats/HistoryFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace ditmora::stats {

namespace {

std::atomic<int> connectionCounter{0};

// Qt binds a null QString as SQL NULL, which the NOT NULL columns refuse; an
// empty answer (a timeout) is an empty text.
QString sqlText(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

}  // namespace

// The writer thread: owns the one connection that writes, runs the queued work
// in order.
struct HistoryStore::Writer {
    QString path;
    Options options;
    HistoryStore* owner = nullptr;  // guarded by mutex; cleared when the store goes

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool quitting = false;
    QString problem;  // guarded by mutex
    std::atomic<bool> usable{true};
    std::atomic<qint64> written{0};

    // Writer thread only.
    QSqlDatabase db;
    QString connection;
    // Sittings begun and not yet ended, and the rows of those that have answers.
    // A sitting's row is written with its first answer, so an empty sitting
    // leaves nothing behind.
    std::map<SittingId, SittingInfo> sittings;
    std::map<SittingId, qint64> rowIds;

    std::thread thread;

    void post(std::function<void()> work)
    {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(work));
        }
        wake.notify_one();
    }

    void run()
    {
        open();
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return quitting || !queue.empty(); });
                if (queue.empty()) {
                    busy = false;
                    break;
                }
                work = std::move(queue.front());
                queue.pop_front();
                busy = true;
            }
            work();
            {
                std::lock_guard lock(mutex);
                busy = false;
                if (queue.empty())
                    idle.notify_all();
            }
        }
        close();
        idle.notify_all();
    }

    void fail(const QString& text)
    {
        if (!usable.exchange(false))
            return;  // said once is enough
        std::lock_guard lock(mutex);
        problem = text;
        // Delivered on the store's own thread; dropped with the store.
        if (HistoryStore* store = owner)
            QMetaObject::invokeMethod(store, [store, text] { emit store->problemFound(text); }, Qt::QueuedConnection);
    }

    void open()
    {
        const QString refused = pathProblem(path, true);
        if (!refused.isEmpty()) {
            fail(refused);
            return;
        }
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            fail(QStringLiteral("The folder %1 for the history cannot be made; answers are not kept.").arg(folder));
            return;
        }
        connection = QStringLiteral("ditmora-history-writer-%1").arg(++connectionCounter);
        QString error = openConnection(db, connection, path, false);
        int version = 0;
        if (error.isEmpty())
            error = checkHistoryFile(db, &version);
        if (!error.isEmpty()) {
            fail(error.startsWith(QLatin1String("The history")) ? error
                 : QStringLiteral("The history file cannot be opened (%1); answers are not kept.").arg(error));
            return;
        }
        // WAL: readers (the statistics window, a second instance) never block the
        // writer; NORMAL sync keeps every committed answer through a crash of the
        // program, which is what matters here.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()
            || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            fail(QStringLiteral("The history file cannot be written (%1); answers are not kept.")
                     .arg(query.lastError().text().isEmpty() ? QStringLiteral("no write-ahead log")
                                                             : query.lastError().text()));
            return;
        }
        query.finish();  // a statement still open would keep the migrations from committing
        exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        exec(db, QStringLiteral("PRAGMA foreign_keys=ON"));
        if (options.pageLimit > 0)
            exec(db, QStringLiteral("PRAGMA max_page_count=%1").arg(options.pageLimit));
        if (version < kSchemaVersion) {
            error = migrate(db);
            if (!error.isEmpty())
                failWrite(error);
        }
    }

    void close()
    {
        if (connection.isEmpty())
            return;
        if (db.isOpen())
            db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }

    void failWrite(const QString& driverText)
    {
        QString text = QStringLiteral("Answers can no longer be kept in the history file (%1).").arg(driverText);
        if (driverText.contains(QLatin1String("full"), Qt::CaseInsensitive))
            text = QStringLiteral("The disk holding the history file is full; answers are no longer kept.");
        else if (driverText.contains(QLatin1String("locked"), Qt::CaseInsensitive))
            text = QStringLiteral("The history file is locked by another program; answers are no longer kept.");
        else if (driverText.contains(QLatin1String("readonly"), Qt::CaseInsensitive)
                 || driverText.contains(QLatin1String("read-only"), Qt::CaseInsensitive))
            text = QStringLiteral("The history file cannot be written (read-only); answers are no longer kept.");
        fail(text);
    }

    bool execBound(const QString& sql, const QVariantList& values, qint64* rowId = nullptr)
    {
        QSqlQuery query(db);
        if (!query.prepare(sql)) {
            failWrite(query.lastError().text());
            return false;
        }
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec()) {
            failWrite(query.lastError().text());
            return false;
        }
        if (rowId)
            *rowId = query.lastInsertId().toLongLong();
        return true;
    }

    // Writer thread: the sitting's row, created on its first use.
    bool insertSitting(SittingId id, const SittingInfo& info)
    {
        qint64 row = 0;
        if (!execBound(QStringLiteral("INSERT INTO sittings(kind, started, ended, wpm, effective_wpm, set_name) "
                                 "VALUES(?, ?, ?, ?, ?, ?)"),
                  {int(info.kind), info.startMs, info.endMs, info.wpm, info.effectiveWpm, sqlText(info.set)}, &row))
            return false;
        rowIds[id] = row;
        return true;
    }

    bool insertItem(qint64 sittingRow, const JudgedItem& item)
    {
        return execBound(QStringLiteral("INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms, retry, "
                                   "listen_error) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                    {sittingRow, item.atMs, sqlText(item.sent), sqlText(item.received), int(item.verdict), item.answerMs,
                     int(item.retry), int(item.listenError)});
    }
};

HistoryStore::HistoryStore(const QString& path, QObject* parent) : HistoryStore(path, Options{}, parent) {}

HistoryStore::HistoryStore(const QString& path, Options options, QObject* parent)
    : QObject(parent), writer_(std::make_unique<Writer>())
{
    writer_->path = path;
    writer_->options = options;
    writer_->owner = this;
    writer_->thread = std::thread([w = writer_.get()] { w->run(); });
}

HistoryStore::~HistoryStore()
{
    {
        std::lock_guard lock(writer_->mutex);
        writer_->quitting = true;
        writer_->owner = nullptr;
    }
    writer_->wake.notify_one();
    writer_->thread.join();
}

QString HistoryStore::path() const
{
    return writer_->path;
}

bool HistoryStore::available() const
{
    return writer_->usable.load();
}

QString HistoryStore::problem() const
{
    std::lock_guard lock(writer_->mutex);
    return writer_->problem;
}

HistoryStore::SittingId HistoryStore::beginSitting(const SittingInfo& info)
{
    const SittingId id = nextSitting_++;
    Writer* w = writer_.get();
    w->post([w, id, info] { w->sittings[id] = info; });
    return id;
}

void HistoryStore::recordItem(SittingId sitting, const JudgedItem& item)
{
    Writer* w = writer_.get();
    w->post([w, sitting, item] {
        if (!w->usable)
            return;
        auto found = w->rowIds.find(sitting);
        if (found == w->rowIds.end()) {
            const auto info = w->sittings.find(sitting);
            if (info == w->sittings.end() || !w->insertSitting(sitting, info->second))
                return;  // never begun (or already ended), or its row could not be written
            found = w->rowIds.find(sitting);
        }
        if (w->insertItem(found->second, item))
            ++w->written;
    });
}

void HistoryStore::endSitting(SittingId sitting, qint64 endMs)
{
    Writer* w = writer_.get();
    w->post([w, sitting, endMs] {
        w->sittings.erase(sitting);
        const auto found = w->rowIds.find(sitting);
        if (found == w->rowIds.end())
            return;
        const qint64 row = found->second;
        w->rowIds.erase(found);
        if (w->usable)
            w->execBound(QStringLiteral("UPDATE sittings SET ended = ? WHERE id = ?"), {endMs, row});
    });
}

bool HistoryStore::flush(int timeoutMs)
{
    std::unique_lock lock(writer_->mutex);
    return writer_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [this] { return writer_->queue.empty() && !writer_->busy; });
}

qint64 HistoryStore::writtenItems() const
{
    return writer_->written.load();
}

namespace {

// Runs `work` on the writer and waits for its answer.
template <typename Fn>
bool runAndWait(std::function<void(std::function<void()>)> post, Fn work, QString* error)
{
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
    QString text;
    post([&] {
        const bool result = work(&text);
        std::lock_guard lock(m);
        ok = result;
        finished = true;
        done.notify_all();
    });
    std::unique_lock lock(m);
    done.wait(lock, [&] { return finished; });
    if (error)
        *error = text;
    return ok;
}

}  // namespace

bool HistoryStore::importRows(const std::vector<HistoryRow>& rows, QString* error)
{
    Writer* w = writer_.get();
    return runAndWait(
        [w](std::function<void()> f) { w->post(std::move(f)); },
        [w, &rows](QString* text) {
            if (!w->usable) {
                *text = QStringLiteral("The history file is not available: nothing was imported.");
                return false;
            }
            if (!w->db.transaction()) {
                *text = w->db.lastError().text();
                return false;
            }
            // Rows of one sitting in the file share its id; the sitting gets a new
            // row here, so imported sittings never mix with the ones already kept.
            std::map<qint64, qint64> sittingRows;
            QSqlQuery sitting(w->db);
            sitting.prepare(QStringLiteral("INSERT INTO sittings(kind, started, ended, wpm, effective_wpm, "
                                           "set_name) VALUES(?, ?, ?, ?, ?, ?)"));
            QSqlQuery item(w->db);
            item.prepare(QStringLiteral("INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms, "
                                        "retry, listen_error) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const HistoryRow& row : rows) {
                auto found = sittingRows.find(row.sittingId);
                if (found == sittingRows.end()) {
                    const SittingInfo& s = row.sitting;
                    for (const QVariant& v : QVariantList{int(s.kind), s.startMs, s.endMs, s.wpm, s.effectiveWpm,
                                                          sqlText(s.set)})
                        sitting.addBindValue(v);
                    if (!sitting.exec()) {
                        *text = sitting.lastError().text();
                        w->db.rollback();
                        return false;
                    }
                    found = sittingRows.emplace(row.sittingId, sitting.lastInsertId().toLongLong()).first;
                }
                const JudgedItem& it = row.item;
                for (const QVariant& v : QVariantList{found->second, it.atMs, sqlText(it.sent), sqlText(it.received), int(it.verdict),
                                                      it.answerMs, int(it.retry), int(it.listenError)})
                    item.addBindValue(v);
                if (!item.exec()) {
                    *text = item.lastError().text();
                    w->db.rollback();
                    return false;
                }
            }
            if (!w->db.commit()) {
                *text = w->db.lastError().text();
                w->db.rollback();
                return false;
            }
            return true;
        },
        error);
}

bool HistoryStore::resetHistory(QString* error)
{
    Writer* w = writer_.get();
    return runAndWait(
        [w](std::function<void()> f) { w->post(std::move(f)); },
        [w](QString* text) {
            if (!w->usable) {
                *text = QStringLiteral("The history file is not available: nothing was removed.");
                return false;
            }
            if (!w->db.transaction()) {
                *text = w->db.lastError().text();
                return false;
            }
            QSqlQuery query(w->db);
            if (!query.exec(QStringLiteral("DELETE FROM items")) || !query.exec(QStringLiteral("DELETE FROM sittings"))) {
                *text = query.lastError().text();
                w->db.rollback();
                return false;
            }
            if (!w->db.commit()) {
                *text = w->db.lastError().text();
                w->db.rollback();
                return false;
            }
            // Sittings still running get a new row with their next answer.
            w->rowIds.clear();
            return true;
        },
        error);
}

bool HistoryStore::removeSitting(qint64 fileSittingId, QString* error)
{
    Writer* w = writer_.get();
    return runAndWait(
        [w](std::function<void()> f) { w->post(std::move(f)); },
        [w, fileSittingId](QString* text) {
            if (!w->usable) {
                *text = QStringLiteral("The history file is not available: nothing was removed.");
                return false;
            }
            if (!w->db.transaction()) {
                *text = w->db.lastError().text();
                return false;
            }
            QSqlQuery query(w->db);
            bool ok = query.prepare(QStringLiteral("DELETE FROM items WHERE sitting_id = ?"));
            query.addBindValue(fileSittingId);
            ok = ok && query.exec();
            ok = ok && query.prepare(QStringLiteral("DELETE FROM sittings WHERE id = ?"));
            query.addBindValue(fileSittingId);
            ok = ok && query.exec();
            if (!ok || !w->db.commit()) {
                *text = ok ? w->db.lastError().text() : query.lastError().text();
                w->db.rollback();
                return false;
            }
            // A sitting of this run that was removed gets a new row with its next answer.
            for (auto it = w->rowIds.begin(); it != w->rowIds.end();) {
                if (it->second == fileSittingId)
                    it = w->rowIds.erase(it);
                else
                    ++it;
            }
            return true;
        },
        error);
}

}  // namespace ditmora::stats
