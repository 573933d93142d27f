// The history file under bad luck: made read-only and writable again, moved
// or deleted while answers are written, locked by another program, of a shape
// the program did not write, and emptied by a reset.
#include "stats/HistoryFile.h"
#include "stats/HistoryReader.h"
#include "stats/HistoryStore.h"
#include "stats/HistoryTestSupport.h"
#include "stats/LearnerHistory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

class HistoryFileTest : public ::testing::Test {
protected:
    QString file(const char* name = "history.sqlite") const { return dir.path() + "/" + name; }

    static std::vector<HistoryRow> read(const QString& path)
    {
        std::vector<HistoryRow> rows;
        QString error;
        EXPECT_TRUE(readHistory(path, &rows, &error)) << error.toStdString();
        return rows;
    }

    static void write(const QString& path, std::initializer_list<const char*> answers)
    {
        HistoryStore store(path);
        const auto s = store.beginSitting(test::sitting());
        for (const char* a : answers)
            store.recordItem(s, test::judged(a, a));
        store.endSitting(s, 1'700'000'070'000);
        ASSERT_TRUE(store.flush());
        ASSERT_TRUE(store.available()) << store.problem().toStdString();
    }

    static QStringList sideFiles(const QString& path)
    {
        QStringList found;
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (QFileInfo::exists(path + suffix))
                found << path + suffix;
        return found;
    }

    static void integrityOk(const QString& path)
    {
        test::withConnection(path, [](QSqlDatabase& db) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
            EXPECT_EQ(q.value(0).toString(), "ok");
        });
    }

    QTemporaryDir dir;
};

// A history the user made read-only is read (weighting at start, statistics)
// without anything made beside it, and kept again once it is writable: also
// when an older version's reader left read-only side files behind.
TEST_F(HistoryFileTest, AReadOnlyHistoryIsReadWithoutSideFilesAndKeptAgainOnceWritable)
{
    struct Case {
        const char* name;
        // Reads the read-only file as the program's readers do.
        std::function<void(const QString& path)> readWhileReadOnly;
    };
    const std::vector<Case> cases = {
        {"this program's readers",
         [](const QString& path) {
             LearnerHistory history(path);  // the start-up read, beside a refused store
             ASSERT_TRUE(history.store().flush());
             EXPECT_FALSE(history.store().available());
             EXPECT_TRUE(history.store().problem().contains("read-only")) << history.store().problem().toStdString();
             EXPECT_EQ(read(path).size(), 2u);  // the statistics window's read
             EXPECT_EQ(sideFiles(path), QStringList());
         }},
        {"side files an older reader left",
         [](const QString& path) {
             // SQLite's own read-only open makes them, with the file's mode.
             test::withConnection(
                 path, [](QSqlDatabase& db) { QSqlQuery(db).exec("SELECT count(*) FROM items"); },
                 "QSQLITE_OPEN_READONLY");
             ASSERT_FALSE(sideFiles(path).isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir d;
        const QString path = d.path() + "/history.sqlite";
        write(path, {"A", "B"});
        ASSERT_EQ(sideFiles(path), QStringList());
        // As root the modes bind only without these rights; as a user they bind anyway.
        test::WithoutFileRights asUser;
        ASSERT_TRUE(asUser.active());
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        c.readWhileReadOnly(path);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        {
            HistoryStore store(path);
            store.recordItem(store.beginSitting(test::sitting()), test::judged("C", "C"));
            ASSERT_TRUE(store.flush());
            EXPECT_TRUE(store.available()) << store.problem().toStdString();
        }
        EXPECT_EQ(read(path).size(), 3u);
        integrityOk(path);
    }
}

// Moved or deleted while answers are written: the answers so far stay where the
// file went, the user is told, and the rest of the session goes to a new file
// at the history's path.
TEST_F(HistoryFileTest, AHistoryMovedOrDeletedWhileRunningIsNoticedAndANewOneBegun)
{
    const std::vector<std::pair<const char*, bool>> cases = {{"moved", true}, {"deleted", false}};
    for (const auto& [name, moved] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir d;
        const QString path = d.path() + "/history.sqlite";
        const QString elsewhere = d.path() + "/kept-aside.sqlite";
        HistoryStore store(path);
        QSignalSpy noticed(&store, &HistoryStore::noticed);
        const auto s = store.beginSitting(test::sitting());
        store.recordItem(s, test::judged("A", "A"));
        ASSERT_TRUE(store.flush());
        if (moved)
            ASSERT_TRUE(QFile::rename(path, elsewhere));
        else
            ASSERT_TRUE(QFile::remove(path));
        store.recordItem(s, test::judged("B", "B"));
        store.endSitting(s, 1'700'000'090'000);
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.available()) << store.problem().toStdString();
        EXPECT_TRUE(noticed.wait(2000) || noticed.count() == 1);
        ASSERT_EQ(noticed.count(), 1);
        EXPECT_TRUE(noticed[0][0].toString().contains("moved or deleted")) << noticed[0][0].toString().toStdString();

        const std::vector<HistoryRow> now = read(path);
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0].item.sent, "B");
        EXPECT_EQ(now[0].sitting.endMs, 1'700'000'090'000);
        integrityOk(path);
        if (moved) {
            const std::vector<HistoryRow> aside = read(elsewhere);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(aside[0].item.sent, "A");
            integrityOk(elsewhere);
        }
    }
}

// Another program holds a rollback-journal history locked: the window's
// thread never waits for it, and flush() waits for the file to be opened (or
// refused) rather than returning before.
TEST_F(HistoryFileTest, ALockedHistoryNeverStallsTheWindowAndFlushWaitsForTheOpen)
{
    const QString path = file();
    test::withConnection(path, [](QSqlDatabase& db) {
        ASSERT_EQ(createVersion1(db), "");
        ASSERT_EQ(migrate(db), "");
    });
    QSqlDatabase locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
    locker.setDatabaseName(path);
    ASSERT_TRUE(locker.open());
    {
        QSqlQuery q(locker);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
        ASSERT_EQ(q.value(0).toString(), "delete");
        ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
    }
    {
        // Straight after the start, flush() waits for the writer to try the file.
        HistoryStore store(path);
        ASSERT_TRUE(store.flush(20000));
        EXPECT_FALSE(store.available());
        EXPECT_TRUE(store.problem().contains("locked")) << store.problem().toStdString();
    }
    {
        QElapsedTimer clock;
        clock.start();
        LearnerHistory history(path);
        // The writer waits 1.5 s for a lock on its own thread; the start-up read
        // on the window's thread gives up at once.
        EXPECT_LT(clock.elapsed(), 1000);

        std::vector<HistoryRow> rows;
        QString error;
        EXPECT_FALSE(readHistory(path, &rows, &error));
        EXPECT_TRUE(error.contains("locked")) << error.toStdString();

        ASSERT_TRUE(history.store().flush(20000));
        EXPECT_FALSE(history.store().available());
        EXPECT_TRUE(history.store().problem().contains("locked")) << history.store().problem().toStdString();
    }
    QSqlQuery(locker).exec("ROLLBACK");
    locker.close();
    locker = QSqlDatabase();
    QSqlDatabase::removeDatabase("locker");
}

// What goes wrong is said in the user's words, never in the driver's.
TEST_F(HistoryFileTest, DatabaseErrorsAreSaidInPlainWords)
{
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"unable to open database file", "cannot be opened"},
        {"attempt to write a readonly database", "read-only"},
        {"no such column: id", "not the ones Ditmora writes"},
        {"table sittings has no column named kind", "not the ones Ditmora writes"},
        {"database or disk is full", "disk is full"},
        {"database is locked", "locked"},
        {"database disk image is malformed", "damaged"},
        {"file is not a database", "not a database"},
        {"disk I/O error", "disk failed"},
    };
    for (const auto& [driver, words] : texts) {
        const QString said = plainWords(driver);
        EXPECT_TRUE(said.contains(words)) << driver << " -> " << said.toStdString();
        EXPECT_FALSE(said.contains(driver)) << said.toStdString();
    }

    // A file marked as ours whose tables are another shape: the writer says so.
    const QString path = file();
    test::withConnection(path, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE sittings(x)"));
        ASSERT_TRUE(q.exec("CREATE TABLE items(y)"));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId)));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)));
    });
    HistoryStore store(path);
    store.recordItem(store.beginSitting(test::sitting()), test::judged("A", "A"));
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.available());
    const QString problem = store.problem();
    EXPECT_TRUE(problem.contains("not the ones Ditmora writes")) << problem.toStdString();
    EXPECT_FALSE(problem.contains("column")) << problem.toStdString();
    EXPECT_FALSE(problem.contains("Unable")) << problem.toStdString();
}

// A reset gives the space of the answers back to the disk.
TEST_F(HistoryFileTest, AResetCompactsTheFile)
{
    const QString path = file();
    HistoryStore store(path);
    std::vector<HistoryRow> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({1, test::sitting(), test::judged("QUITE A LONG ANSWER", "QUITE A LONG ANSWR", i % 5000)});
    QString error;
    ASSERT_TRUE(store.importRows(rows, &error)) << error.toStdString();
    ASSERT_TRUE(store.flush());
    store.recordItem(store.beginSitting(test::sitting()), test::judged("Z", "Z"));  // moves the log on
    ASSERT_TRUE(store.flush());
    const qint64 full = QFileInfo(path).size() + QFileInfo(path + "-wal").size();
    ASSERT_GT(full, 500'000);
    ASSERT_TRUE(store.resetHistory(&error)) << error.toStdString();
    EXPECT_LT(QFileInfo(path).size(), 64 * 1024);
    EXPECT_LT(QFileInfo(path + "-wal").size(), 64 * 1024);
    EXPECT_TRUE(read(path).empty());
    store.recordItem(store.beginSitting(test::sitting()), test::judged("Y", "Y"));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(read(path).size(), 1u);
    integrityOk(path);
}

}  // namespace
