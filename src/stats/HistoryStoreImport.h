#pragma once

#include "stats/HistoryTypes.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace ditmora::stats {

// Adds answers to the history in one write transaction, as an import does:
// all of them or, on any fault, none. Rows already kept are recognised and
// left out, so importing a file twice (or one's own export) adds nothing: a
// sitting is the same when its kind and start are, and an answer of such a
// sitting is already kept when the sitting holds as many answers alike in
// every field (time, texts, verdict, answer time, flags) as the file has given
// so far. Rows that name one sitting of the file must describe it alike.
//
// Memory does not grow with the file: what is known of the file's sittings,
// and of the answers of sittings already kept, lives in temporary tables.
class HistoryStoreImport {
public:
    explicit HistoryStoreImport(QSqlDatabase& db);
    ~HistoryStoreImport();  // rolls back what was not committed
    HistoryStoreImport(const HistoryStoreImport&) = delete;
    HistoryStoreImport& operator=(const HistoryStoreImport&) = delete;

    // Each returns an empty text or what went wrong, in plain words.
    QString begin();
    QString add(const HistoryRow& row);
    QString commit();

    qint64 added() const { return added_; }
    qint64 alreadyKept() const { return alreadyKept_; }

private:
    // The file's sitting whose rows are being read.
    struct Current {
        qint64 fileId = -1;
        qint64 rowId = 0;
        bool known = false;  // kept before this import
        SittingInfo info;
    };
    QString switchTo(const HistoryRow& row);
    QString addKnown(const HistoryRow& row, bool* kept);
    QString failed(const QSqlQuery& query);

    QSqlDatabase& db_;
    bool open_ = false;
    Current current_;
    qint64 added_ = 0;
    qint64 alreadyKept_ = 0;
    QSqlQuery findFileSitting_, addFileSitting_, findSitting_, addSitting_, loadKnown_, findAnswer_, countAnswer_,
        addItem_;
};

}  // namespace ditmora::stats
