// A history file as a damaged disk, another program or an attacker may leave
// it: the bytes of an SQLite file, mutated. Besides "no crash" (and no hang): the
// check before writing and the read of the statistics either refuse the file
// with a reason in plain words or give answers whose kinds and verdicts are
// ones the program knows; and a read-only file gets nothing made beside it.
#include "stats/HistoryFile.h"
#include "stats/HistoryReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include <sys/stat.h>

using namespace ditmora::stats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_history_file";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/history.sqlite");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    // The writer's check, on a connection that only reads (nothing is written).
    {
        QSqlDatabase db;
        if (openReadConnection(db, QStringLiteral("fuzz-check"), path).isEmpty()) {
            int version = 0;
            const QString problem = checkHistoryFile(db, &version, true);
            if (!problem.isEmpty() && !problem.startsWith(QLatin1String("The history file")))
                std::abort();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz-check"));

    std::vector<HistoryRow> rows;
    QString error;
    if (readHistory(path, &rows, &error)) {
        for (const HistoryRow& r : rows) {
            const int kind = int(r.sitting.kind);
            const int verdict = int(r.item.verdict);
            if (kind < 0 || kind >= kSittingKindCount || verdict < 0 || verdict > 2)
                std::abort();
        }
    } else if (error.isEmpty()) {
        std::abort();
    }

    // Read-only: read as it is, nothing made beside it (the mode counts even
    // for root).
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    ::chmod(QFile::encodeName(path).constData(), 0444);
    readHistory(path, &rows, &error);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix)))
            std::abort();
    ::chmod(QFile::encodeName(path).constData(), 0644);
    return 0;
}
