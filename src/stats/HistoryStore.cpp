#include "stats/HistoryStore.h"

#include "stats/HistoryCsv.h"
#include "stats/HistoryFile.h"
#include "stats/HistoryStoreImport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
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
    FileIdentity identity;  // of the file the connection has open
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

    // The file is opened as the first work of the queue, so flush() waits for
    // it as for any other.
    void run()
    {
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

    // Delivered on the store's own thread; dropped with the store.
    template <typename Fn>
    void toOwner(Fn fn)
    {
        std::lock_guard lock(mutex);
        if (HistoryStore* store = owner)
            QMetaObject::invokeMethod(store, [store, fn] { fn(store); }, Qt::QueuedConnection);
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
            fail(QCoreApplication::translate("HistoryStore", "The folder %1 for the history cannot be made; answers are not kept.").arg(folder));
            return;
        }
        connection = QStringLiteral("ditmora-history-writer-%1").arg(++connectionCounter);
        QString error = openConnection(db, connection, path, false);
        int version = 0;
        if (error.isEmpty())
            error = checkHistoryFile(db, &version);
        if (!error.isEmpty()) {
            fail(error.startsWith(QLatin1String("The history")) ? error
                 : QCoreApplication::translate("HistoryStore", "The history file cannot be opened: %1; answers are not kept.").arg(error));
            return;
        }
        // WAL: readers (the statistics window, a second instance) never block the
        // writer; NORMAL sync keeps every committed answer through a crash of the
        // program, which is what matters here.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()
            || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
            fail(QCoreApplication::translate("HistoryStore", "The history file cannot be written: %1; answers are not kept.")
                     .arg(query.lastError().databaseText().isEmpty()
                              ? QCoreApplication::translate("HistoryStore", "it cannot keep a write-ahead log")
                              : plainWords(query.lastError().databaseText())));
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
        identity = fileIdentity(path);
    }

    // Before each write: the path must still name the file the connection has
    // open. One moved or deleted while the program runs would otherwise take
    // every later answer with it, unseen.
    bool sameFile()
    {
        if (!usable)
            return false;
        if (fileIdentity(path) == identity)
            return true;
        // What the log holds goes into the file where it is now; closing then
        // removes the log of that name, so the new file starts without it.
        exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        close();
        rowIds.clear();  // running sittings get a row in the new file with their next answer
        const QString text = QCoreApplication::translate("HistoryStore", "The history file %1 was moved or deleted while Ditmora ran; "
                                                                         "answers from now on are kept in a new file there.")
                                 .arg(path);
        toOwner([text](HistoryStore* store) { emit store->noticed(text); });
        open();
        return usable;
    }

    void close()
    {
        if (connection.isEmpty())
            return;
        if (db.isOpen())
            db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        connection.clear();
    }

    void failWrite(const QString& databaseText)
    {
        const QString words = plainWords(databaseText);
        QString text = QCoreApplication::translate("HistoryStore", "Answers can no longer be kept in the history file: %1.").arg(words);
        if (words.contains(QLatin1String("disk is full")))
            text = QCoreApplication::translate("HistoryStore", "The disk holding the history file is full; answers are no longer kept.");
        else if (words.contains(QLatin1String("locked")))
            text = QCoreApplication::translate("HistoryStore", "The history file is locked by another program; answers are no longer kept.");
        else if (words.contains(QLatin1String("read-only")))
            text = QCoreApplication::translate("HistoryStore", "The history file cannot be written (read-only); answers are no longer kept.");
        fail(text);
    }

    bool execBound(const QString& sql, const QVariantList& values, qint64* rowId = nullptr)
    {
        QSqlQuery query(db);
        if (!query.prepare(sql)) {
            failWrite(query.lastError().databaseText());
            return false;
        }
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec()) {
            failWrite(query.lastError().databaseText());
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
    writer_->post([w = writer_.get()] { w->open(); });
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

void HistoryStore::recordItem(SittingId sitting, const JudgedItem& given)
{
    JudgedItem item = given;
    // Kept within what an export carries and an import takes back.
    item.answerMs = std::clamp(item.answerMs, 0, kMaxAnswerMs);
    Writer* w = writer_.get();
    w->post([w, sitting, item] {
        if (!w->sameFile())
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
        // First: a new file has no row of the sitting to end.
        const bool same = w->sameFile();
        const auto found = w->rowIds.find(sitting);
        if (found == w->rowIds.end())
            return;
        const qint64 row = found->second;
        w->rowIds.erase(found);
        if (same)
            w->execBound(QStringLiteral("UPDATE sittings SET ended = ? WHERE id = ?"), {endMs, row});
    });
}

void HistoryStore::afterWrites(QObject* context, std::function<void()> then)
{
    Writer* w = writer_.get();
    QPointer<QObject> guard(context);
    w->post([w, guard, then] {
        // Checked on the store's thread, where the context lives and dies.
        w->toOwner([guard, then](HistoryStore*) {
            if (guard)
                then();
        });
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

namespace {

// Writer thread: adds the rows `next` gives in one transaction, or none.
// `where` names the place of the last row in the words of its source.
bool importOnWriter(HistoryStore::ImportOutcome* outcome, HistoryStore::Progress* progress, QString* text,
                    QSqlDatabase& db, const std::function<bool(HistoryRow*, QString*)>& next,
                    const std::function<QString()>& where)
{
    HistoryStoreImport import(db);
    if (const QString e = import.begin(); !e.isEmpty()) {
        *text = QCoreApplication::translate("HistoryStore", "The history file cannot take the import: %1.").arg(e);
        return false;
    }
    HistoryRow row;
    QString why;
    while (next(&row, &why)) {
        if (progress && progress->cancel.load()) {
            *text = QCoreApplication::translate("HistoryStore", "The import was cancelled.");
            return false;
        }
        if (const QString e = import.add(row); !e.isEmpty()) {
            *text = QStringLiteral("%1: %2.").arg(where(), e);
            return false;
        }
    }
    if (!why.isEmpty()) {
        *text = why;
        return false;
    }
    if (const QString e = import.commit(); !e.isEmpty()) {
        *text = QCoreApplication::translate("HistoryStore", "The history file cannot take the import: %1.").arg(e);
        return false;
    }
    if (outcome)
        *outcome = {import.added(), import.alreadyKept()};
    return true;
}

// Made when shown: a text translated before the translation is installed
// would stay in English.
QString notAvailable()
{
    return QCoreApplication::translate("HistoryStore", "The history file is not available, so nothing can be added to it.");
}

}  // namespace

bool HistoryStore::importRows(const std::vector<HistoryRow>& rows, QString* error, ImportOutcome* outcome)
{
    Writer* w = writer_.get();
    return runAndWait(
        [w](std::function<void()> f) { w->post(std::move(f)); },
        [w, &rows, outcome](QString* text) {
            if (!w->sameFile()) {
                *text = notAvailable();
                return false;
            }
            std::size_t index = 0;
            return importOnWriter(
                outcome, nullptr, text, w->db,
                [&](HistoryRow* row, QString*) {
                    if (index >= rows.size())
                        return false;
                    *row = rows[index++];
                    return true;
                },
                [&] { return QCoreApplication::translate("HistoryStore", "Row %1").arg(index); });
        },
        error);
}

bool HistoryStore::importCsv(const QString& csvPath, QString* error, ImportOutcome* outcome, Progress* progress)
{
    Writer* w = writer_.get();
    return runAndWait(
        [w](std::function<void()> f) { w->post(std::move(f)); },
        [w, &csvPath, outcome, progress](QString* text) {
            // Only a regular file: a FIFO or a device would block or never end.
            const QFileInfo info(csvPath);
            if (!info.isFile()) {
                *text = QCoreApplication::translate("HistoryStore", "%1 is not a regular file.").arg(csvPath);
                return false;
            }
            QFile file(csvPath);
            if (!file.open(QIODevice::ReadOnly)) {
                *text = QCoreApplication::translate("HistoryStore", "%1 cannot be read: %2").arg(csvPath, file.errorString());
                return false;
            }
            if (progress)
                progress->total = file.size();
            HistoryCsvReader reader(file, QDateTime::currentMSecsSinceEpoch());
            if (!reader.start(text))
                return false;
            if (!w->sameFile()) {
                *text = notAvailable();
                return false;
            }
            return importOnWriter(
                outcome, progress, text, w->db,
                [&](HistoryRow* row, QString* why) {
                    const bool more = reader.next(row, why);
                    if (progress)
                        progress->done = reader.bytesRead();
                    return more;
                },
                [&] { return QCoreApplication::translate("HistoryStore", "Line %1").arg(reader.line()); });
        },
        error);
}

bool HistoryStore::resetHistory(QString* error)
{
    Writer* w = writer_.get();
    return runAndWait(
        [w](std::function<void()> f) { w->post(std::move(f)); },
        [w](QString* text) {
            if (!w->sameFile()) {
                *text = QCoreApplication::translate("HistoryStore", "The history file is not available: nothing was removed.");
                return false;
            }
            auto failed = [&](const QSqlError& e) {
                *text = QCoreApplication::translate("HistoryStore", "The history could not be removed: %1.").arg(plainWords(e.databaseText()));
                w->db.rollback();
                return false;
            };
            if (!w->db.transaction())
                return failed(w->db.lastError());
            QSqlQuery query(w->db);
            if (!query.exec(QStringLiteral("DELETE FROM items")) || !query.exec(QStringLiteral("DELETE FROM sittings")))
                return failed(query.lastError());
            query.finish();
            if (!w->db.commit())
                return failed(w->db.lastError());
            // Sittings still running get a new row with their next answer.
            w->rowIds.clear();
            // The pages the answers took go back to the disk: the file keeps
            // only its tables. A reader holding the log open may keep that
            // from finishing; the history is empty either way.
            exec(w->db, QStringLiteral("VACUUM"));
            exec(w->db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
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
                *text = QCoreApplication::translate("HistoryStore", "The history file is not available: nothing was removed.");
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
