#pragma once

#include "stats/HistoryTypes.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace ditmora::stats {

// The learner's history in one SQLite file: sittings of practice and every
// judged answer in them.
//
// Writes never stall the window: every call below hands its work to a writer
// thread and returns at once. Each answer is its own transaction in a
// write-ahead log, so a crash loses at most the answer being written and the
// file stays whole.
//
// A file that cannot be used (not a database, damaged, from a newer version,
// locked by another program, read-only, a full disk, a link or special file in
// its place) is never written: the store turns unavailable, drops what it is
// handed from then on, and says why once through problemFound().
//
// A file moved, deleted or replaced while the program runs is noticed before
// the next write: what was written stays in the moved file, the store says so
// through noticed() and goes on in a new file at its path.
class HistoryStore : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Largest size of the file in database pages (0: no limit). Lets tests
        // run into a full disk.
        int pageLimit = 0;
    };

    explicit HistoryStore(const QString& path, QObject* parent = nullptr);
    HistoryStore(const QString& path, Options options, QObject* parent = nullptr);
    // Writes what is still queued, then closes the file.
    ~HistoryStore() override;

    QString path() const;
    // False once the file was refused or a write failed.
    bool available() const;
    // Why the history is not kept, in plain words; empty while all is well.
    QString problem() const;

    // A sitting as this store knows it while the program runs.
    using SittingId = int;
    SittingId beginSitting(const SittingInfo& info);
    void recordItem(SittingId sitting, const JudgedItem& item);
    void endSitting(SittingId sitting, qint64 endMs);

    // Blocks until the file is open and everything handed over so far has been
    // written (or dropped). For tests, benchmarks, workers and shutdown; true
    // when it was all done in time.
    bool flush(int timeoutMs = 10000);
    // Without blocking: calls `then` on `context`'s thread once everything
    // handed over so far has been written (never if `context` is gone by then).
    void afterWrites(QObject* context, std::function<void()> then);
    // Answers committed to the file by this store since it opened.
    qint64 writtenItems() const;

    // What an import did.
    struct ImportOutcome {
        qint64 added = 0;
        qint64 alreadyKept = 0;  // rows the history held already
    };
    // Progress of a long job, read from any thread; `cancel` stops it.
    struct Progress {
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
        std::atomic<bool> cancel{false};
    };

    // Adds the rows (grouped back into their sittings) in one transaction: all
    // of them or, on error, none; rows already kept are left out. Waits for
    // the writer.
    bool importRows(const std::vector<HistoryRow>& rows, QString* error, ImportOutcome* outcome = nullptr);
    // The same from an exported CSV file, streamed (progress in bytes). Waits:
    // call it from a thread other than the window's.
    bool importCsv(const QString& csvPath, QString* error, ImportOutcome* outcome = nullptr,
                   Progress* progress = nullptr);
    // Removes every sitting and answer and gives the space back to the disk;
    // the file itself stays. Waits.
    bool resetHistory(QString* error);
    // Removes one sitting (by its id in the file) with its answers. Waits.
    bool removeSitting(qint64 fileSittingId, QString* error);

signals:
    // Emitted once, on the thread that created the store, when the history
    // stops being kept.
    void problemFound(const QString& text);
    // Something the user should know while answers go on being kept (the file
    // was moved or deleted, and a new one begun). On the store's thread.
    void noticed(const QString& text);

private:
    struct Writer;
    std::unique_ptr<Writer> writer_;
    SittingId nextSitting_ = 1;
};

}  // namespace ditmora::stats
