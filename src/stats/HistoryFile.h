#pragma once

#include <QString>

class QSqlDatabase;

namespace ditmora::stats {

// The history is data, not configuration: it lives in the user's data folder
// ($XDG_DATA_HOME/ditmora/history.sqlite), never beside the settings.
QString defaultHistoryPath();

// Why the file at `path` must not be opened, in plain words; empty when it may
// be (it may also not exist yet). Refuses what SQLite would follow, block on
// or replace: a symbolic link, a folder, a FIFO or any other special file. When
// `forWriting`, a file that cannot really be written is refused too, and so is
// a write-ahead log or shared-memory file beside it that cannot (one left
// read-only by an older version is made writable again when it is ours).
QString pathProblem(const QString& path, bool forWriting);

// True when this process can open the existing file at `path` for writing:
// judged by trying, so permissions, capabilities and read-only mounts all count.
bool reallyWritable(const QString& path);

// Which file a path names (device and inode), to notice a history moved,
// deleted or replaced while the program runs. `exists` is false when nothing
// is there.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentity(const QString& path);

// The schema this program writes. A file of a higher version comes from a newer
// program: it is read by nobody here and never written.
inline constexpr int kSchemaVersion = 2;
// Marks the file as this program's, so a foreign SQLite file is left alone.
inline constexpr int kApplicationId = 0x44544d52;  // "DTMR"

// Opens a connection of its own (one per thread) on `path`. Returns an empty
// text on success, otherwise why it failed. The writer's: it waits up to 1.5 s
// for another instance's write to end.
QString openConnection(QSqlDatabase& db, const QString& connectionName, const QString& path, bool readOnly);

// Opens a connection that only reads `path`, for every reader of the history.
// It creates nothing beside a file this process cannot write (a write-ahead
// log or shared-memory file made there would keep the file's read-only mode
// and stop the history for good once the file is writable again): such a file
// is opened as unchanging. `busyTimeoutMs` is how long a read waits for a
// write lock; by default as long as the window's thread may: a file in
// write-ahead-log mode (or one being made) is locked only for moments by the
// program's own writers (making it, recovering or closing the log), so a read
// waits for them; a rollback-journal file can be held locked by another
// program for as long as it likes, so a read gives up after 50 ms rather than
// stall the window.
QString openReadConnection(QSqlDatabase& db, const QString& connectionName, const QString& path,
                           int busyTimeoutMs = -1);

// What a database error is about, told by the driver's text.
enum class DatabaseProblem {
    ReadOnly, Locked, DiskFull, NotADatabase, Damaged, WrongTables, CannotOpen, DiskError, OutOfMemory,
    Unknown,  // no text at all
    Other,
};
DatabaseProblem databaseProblem(const QString& driverText);

// A database error in the user's words: what is wrong with the file, never the
// driver's own text ("attempt to write a readonly database").
QString plainWords(const QString& databaseText);

// Checks a freshly opened connection: the file is this program's history (or an
// empty file), not damaged, and not from a newer program. Sets `version` to the
// schema version found (0 for an empty file). `thorough` also reads every page
// (before a file is written to); a reader skips that to open quickly.
QString checkHistoryFile(QSqlDatabase& db, int* version, bool thorough = true);

// Brings the file up to kSchemaVersion in one write transaction, from whatever
// version it has once the write lock is held.
QString migrate(QSqlDatabase& db);

// The tables of schema version 1, as the first release wrote them; kept to build
// a new file (which then runs every migration) and for tests of the migrations.
QString createVersion1(QSqlDatabase& db);

// A text as bound to a NOT NULL column: Qt binds a null QString as SQL NULL,
// and an empty answer (a timeout) is an empty text.
inline QString sqlText(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// Runs one statement; empty on success, otherwise the driver's text.
QString exec(QSqlDatabase& db, const QString& sql);

}  // namespace ditmora::stats
