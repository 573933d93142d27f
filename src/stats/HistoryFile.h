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
// `forWriting`, a file the user made read-only is refused too.
QString pathProblem(const QString& path, bool forWriting);

// The schema this program writes. A file of a higher version comes from a newer
// program: it is read by nobody here and never written.
inline constexpr int kSchemaVersion = 2;
// Marks the file as this program's, so a foreign SQLite file is left alone.
inline constexpr int kApplicationId = 0x44544d52;  // "DTMR"

// Opens a connection of its own (one per thread) on `path`. Returns an empty
// text on success, otherwise why it failed.
QString openConnection(QSqlDatabase& db, const QString& connectionName, const QString& path, bool readOnly);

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

// Runs one statement; empty on success, otherwise the driver's text.
QString exec(QSqlDatabase& db, const QString& sql);

}  // namespace ditmora::stats
