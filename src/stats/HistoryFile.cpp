#include "stats/HistoryFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <fcntl.h>
#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace ditmora::stats {

QString defaultHistoryPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/ditmora/history.sqlite");
}

namespace {

bool hasWriteBits(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The files SQLite keeps beside a database while it is in use.
const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

QString sideFileProblem(const QString& path, const struct stat& history)
{
    for (const char* suffix : kSideSuffixes) {
        const QString side = path + QLatin1String(suffix);
        const QByteArray name = QFile::encodeName(side);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            continue;
        if (!S_ISREG(st.st_mode))
            return QCoreApplication::translate("HistoryFile", "Beside the history file, %1 is not a regular file; answers are not kept.").arg(side);
        if (hasWriteBits(st) && reallyWritable(side))
            continue;
        // A reader of an older version left it with the read-only mode the
        // history had then: ours, so it gets the history's own mode again.
        if (st.st_uid == ::geteuid())
            ::chmod(name.constData(), history.st_mode & 0666);
        if (::lstat(name.constData(), &st) != 0 || !hasWriteBits(st) || !reallyWritable(side))
            return QCoreApplication::translate("HistoryFile", "The file %1 beside the history file is read-only; answers are not kept. "
                                                              "Make it writable as the history file is.")
                .arg(side);
    }
    return {};
}

}  // namespace

bool reallyWritable(const QString& path)
{
    // O_NONBLOCK: a FIFO without a reader must not stall the check.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

FileIdentity fileIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino)};
}

QString pathProblem(const QString& path, bool forWriting)
{
    if (path.isEmpty())
        return QCoreApplication::translate("HistoryFile", "There is no folder for the history.");
    struct stat st {};
    // lstat: a symbolic link is judged itself, not what it points to.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};  // not there yet: it will be created
    if (S_ISLNK(st.st_mode))
        return QCoreApplication::translate("HistoryFile", "The history file %1 is a symbolic link; it was left alone.").arg(path);
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("HistoryFile", "In place of the history file %1 there is a folder; it was left alone.").arg(path);
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("HistoryFile", "The history file %1 is not a regular file; it was left alone.").arg(path);
    if (!forWriting)
        return {};
    // The mode bits count even for a process that may ignore them: the user
    // who made the file read-only meant it.
    if (!hasWriteBits(st) || !reallyWritable(path))
        return QCoreApplication::translate("HistoryFile", "The history file %1 is read-only; answers are not kept.").arg(path);
    return sideFileProblem(path, st);
}

QString exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        return query.lastError().databaseText();
    return {};
}

QString openConnection(QSqlDatabase& db, const QString& connectionName, const QString& path, bool readOnly)
{
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // Another instance writing holds the lock for a moment only; waiting a little
    // is better than losing an answer. A longer hold is another program's.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1500");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        return plainWords(db.lastError().databaseText());
    return {};
}

namespace {

// A file name inside an SQLite URI: only these characters have a meaning there.
QString uriPath(const QString& path)
{
    QString out = QFileInfo(path).absoluteFilePath();
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char('?'), QLatin1String("%3f"));
    out.replace(QLatin1Char('#'), QLatin1String("%23"));
    return out;
}

bool folderWritable(const QString& path)
{
    // AT_EACCESS: judged with the rights this process works with.
    return ::faccessat(AT_FDCWD, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK, AT_EACCESS) == 0;
}

// Whether the file is a database in rollback-journal mode (bytes 18 and 19 of
// its header are 1; 2 in write-ahead-log mode). A file still being made (empty,
// or without its header yet) is not: its maker holds it only for a moment.
bool rollbackJournal(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    return header.size() == 20 && header[18] == 1 && header[19] == 1;
}

}  // namespace

QString openReadConnection(QSqlDatabase& db, const QString& connectionName, const QString& path, int busyTimeoutMs)
{
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // A reader of a file in write-ahead-log mode makes the log and the shared
    // memory beside it when they are missing, with the file's own mode. Where
    // this process cannot write, nobody here changes the file: it is read as
    // it is, and nothing is made beside it.
    struct stat st {};
    const bool writable = ::stat(QFile::encodeName(path).constData(), &st) == 0 && hasWriteBits(st)
        && reallyWritable(path) && folderWritable(path);
    const bool sideFiles = QFileInfo::exists(path + QLatin1String("-wal")) && QFileInfo::exists(path + QLatin1String("-shm"));
    QString uri = QStringLiteral("file:%1?mode=ro").arg(uriPath(path));
    if (!writable && !sideFiles)
        uri += QLatin1String("&immutable=1");
    db.setDatabaseName(uri);
    if (busyTimeoutMs < 0)
        busyTimeoutMs = rollbackJournal(path) ? 50 : 1500;
    db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open())
        return plainWords(db.lastError().databaseText());
    return {};
}

DatabaseProblem databaseProblem(const QString& driverText)
{
    const QString t = driverText.toLower();
    auto has = [&t](const char* word) { return t.contains(QLatin1String(word)); };
    if (has("readonly") || has("read-only") || has("read only"))
        return DatabaseProblem::ReadOnly;
    if (has("locked") || has("busy"))
        return DatabaseProblem::Locked;
    if (has("full"))
        return DatabaseProblem::DiskFull;
    if (has("not a database"))
        return DatabaseProblem::NotADatabase;
    if (has("malformed") || has("corrupt"))
        return DatabaseProblem::Damaged;
    if (has("no such column") || has("no such table") || has("has no column"))
        return DatabaseProblem::WrongTables;
    if (has("unable to open"))
        return DatabaseProblem::CannotOpen;
    if (has("i/o error"))
        return DatabaseProblem::DiskError;
    if (has("out of memory"))
        return DatabaseProblem::OutOfMemory;
    return t.trimmed().isEmpty() ? DatabaseProblem::Unknown : DatabaseProblem::Other;
}

QString plainWords(const QString& databaseText)
{
    switch (databaseProblem(databaseText)) {
    case DatabaseProblem::ReadOnly: return QCoreApplication::translate("HistoryFile", "the file is read-only");
    case DatabaseProblem::Locked: return QCoreApplication::translate("HistoryFile", "another program is using the file (it is locked)");
    case DatabaseProblem::DiskFull: return QCoreApplication::translate("HistoryFile", "the disk is full");
    case DatabaseProblem::NotADatabase: return QCoreApplication::translate("HistoryFile", "it is not a database");
    case DatabaseProblem::Damaged: return QCoreApplication::translate("HistoryFile", "it is damaged");
    case DatabaseProblem::WrongTables:
        return QCoreApplication::translate("HistoryFile", "its tables are not the ones Ditmora writes (damaged, or changed by another program)");
    case DatabaseProblem::CannotOpen: return QCoreApplication::translate("HistoryFile", "the file or its folder cannot be opened");
    case DatabaseProblem::DiskError: return QCoreApplication::translate("HistoryFile", "the disk failed to read or write it");
    case DatabaseProblem::OutOfMemory: return QCoreApplication::translate("HistoryFile", "the computer ran out of memory");
    case DatabaseProblem::Unknown: return QCoreApplication::translate("HistoryFile", "an unknown error of the database");
    case DatabaseProblem::Other: break;
    }
    return QCoreApplication::translate("HistoryFile", "an unexpected error of the database (%1)").arg(databaseText.trimmed());
}

namespace {

// Holds one read transaction over several statements: without it each one
// reads its own snapshot, and another instance committing in between (the
// tables of a new file, say, before its mark) would show a file that is
// neither empty nor ours.
class ReadSnapshot {
public:
    explicit ReadSnapshot(QSqlDatabase& db) : db_(db), open_(exec(db, QStringLiteral("BEGIN")).isEmpty()) {}
    ~ReadSnapshot()
    {
        if (open_ && !exec(db_, QStringLiteral("COMMIT")).isEmpty())
            exec(db_, QStringLiteral("ROLLBACK"));
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    QSqlDatabase& db_;
    bool open_;
};

}  // namespace

QString checkHistoryFile(QSqlDatabase& db, int* version, bool thorough)
{
    const ReadSnapshot snapshot(db);  // before the query: it ends after it
    QSqlQuery query(db);
    // The first read of the file: a file that is not SQLite fails here.
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next()) {
        const QString text = query.lastError().databaseText();
        if (text.contains(QLatin1String("not a database")))
            return QCoreApplication::translate("HistoryFile", "The history file is not a database; it was left as it is.");
        if (text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("corrupt")))
            return QCoreApplication::translate("HistoryFile", "The history file is damaged; it was left as it is.");
        return QCoreApplication::translate("HistoryFile", "The history file cannot be read: %1.").arg(plainWords(text));
    }
    const int appId = query.value(0).toInt();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return QCoreApplication::translate("HistoryFile", "The history file cannot be read: %1.").arg(plainWords(query.lastError().databaseText()));
    *version = query.value(0).toInt();
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
        return QCoreApplication::translate("HistoryFile", "The history file cannot be read: %1; it was left as it is.")
            .arg(plainWords(query.lastError().databaseText()));
    const int objects = query.value(0).toInt();
    if (objects == 0 && *version == 0)
        return {};  // a new, empty file
    if (appId != kApplicationId)
        return QCoreApplication::translate("HistoryFile", "The history file is a database of another program; it was left alone.");
    if (*version > kSchemaVersion)
        return QCoreApplication::translate("HistoryFile", "The history file comes from a newer version of Ditmora; it is kept as it is "
                                                          "and nothing is written to it.");
    if (!thorough)
        return {};
    // A damaged file is only read from, never written: writing could spread the damage.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return QCoreApplication::translate("HistoryFile", "The history file cannot be read: %1; it was left as it is.")
            .arg(plainWords(query.lastError().databaseText()));
    const QString verdict = query.value(0).toString();
    if (verdict != QLatin1String("ok"))
        return QCoreApplication::translate("HistoryFile", "The history file is damaged; it was left as it is.");
    return {};
}

namespace {

const char* const kVersion1[] = {
    "CREATE TABLE sittings(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, started INTEGER NOT NULL, "
    "ended INTEGER NOT NULL DEFAULT 0, wpm INTEGER NOT NULL DEFAULT 0, set_name TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE items(id INTEGER PRIMARY KEY, "
    "sitting_id INTEGER NOT NULL REFERENCES sittings(id) ON DELETE CASCADE, at INTEGER NOT NULL, "
    "sent TEXT NOT NULL, received TEXT NOT NULL, verdict INTEGER NOT NULL, answer_ms INTEGER NOT NULL)",
    "CREATE INDEX items_sitting ON items(sitting_id)",
};

// Version 2: the retry and listen-error flags of an answer and the overall speed
// of a sitting.
const char* const kToVersion2[] = {
    "ALTER TABLE sittings ADD COLUMN effective_wpm INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE items ADD COLUMN retry INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE items ADD COLUMN listen_error INTEGER NOT NULL DEFAULT 0",
};

template <std::size_t N>
QString execAll(QSqlDatabase& db, const char* const (&statements)[N])
{
    for (const char* sql : statements) {
        const QString error = exec(db, QString::fromLatin1(sql));
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// Runs `steps` in one write transaction taken before anything is read, so that
// two instances of the program opening the same file at once take turns (the
// other waits on the busy timeout) instead of both building the same tables.
template <typename Steps>
QString inWriteTransaction(QSqlDatabase& db, Steps steps)
{
    QString error = exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    if (!error.isEmpty())
        return error;
    error = steps();
    if (error.isEmpty())
        error = exec(db, QStringLiteral("COMMIT"));
    if (!error.isEmpty())
        exec(db, QStringLiteral("ROLLBACK"));
    return error;
}

}  // namespace

QString createVersion1(QSqlDatabase& db)
{
    return inWriteTransaction(db, [&] {
        QString error = execAll(db, kVersion1);
        if (error.isEmpty())
            error = exec(db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        if (error.isEmpty())
            error = exec(db, QStringLiteral("PRAGMA user_version = 1"));
        return error;
    });
}

QString migrate(QSqlDatabase& db)
{
    return inWriteTransaction(db, [&] {
        // Read again under the lock: another instance may have migrated the
        // file since it was first looked at.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return query.lastError().databaseText();
        int version = query.value(0).toInt();
        query.finish();
        QString error;
        if (version == 0) {
            error = execAll(db, kVersion1);
            if (error.isEmpty())
                error = exec(db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
            version = 1;
        }
        if (error.isEmpty() && version == 1)
            error = execAll(db, kToVersion2);
        if (error.isEmpty() && version < kSchemaVersion)
            error = exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        return error;
    });
}

}  // namespace ditmora::stats
