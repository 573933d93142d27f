// The history file: what goes in comes back, old files are brought up to date,
// and a file that must not be written is left exactly as it was.
#include "stats/HistoryFile.h"
#include "stats/HistoryReader.h"
#include "stats/HistoryStore.h"
#include "stats/HistoryTestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

// Each test gets a fresh QTemporaryDir, so every history file, sibling and link lives inside it
// and goes away with the fixture.
class HistoryStoreTest : public ::testing::Test {
protected:
    // Only joins the name onto the temporary folder; any subfolders in the name are not made here.
    QString file(const char* name = "history.sqlite") const { return dir.path() + "/" + name; }

    // Wraps readHistory for tests that expect the file to read. A failed read is recorded as a
    // non-fatal failure with the reader's message, and whatever rows were filled, possibly none,
    // are still returned.
    std::vector<HistoryRow> read(const QString& path)
    {
        std::vector<HistoryRow> rows;
        QString error;
        EXPECT_TRUE(readHistory(path, &rows, &error)) << error.toStdString();
        return rows;
    }

    // Fingerprints a file so a test can show its bytes did not change. An unopenable path gives an
    // empty array, and a FIFO gives a fixed marker instead of being read.
    static QByteArray digest(const QString& path)
    {
        struct stat st {};
        // A FIFO would block the read: its "content" is that it is still a FIFO.
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
            return "fifo";
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Hashes the whole content read into memory with SHA-256; equal hashes before and after
        // mean the file was left as it was.
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // Runs SQL on a connection of the test's own.
    static void sql(const QString& path, const std::function<void(QSqlDatabase&)>& work)
    {
        {
            // A named connection keeps the test's SQL apart from any default connection. The inner
            // block destroys this handle before removeDatabase, which needs the connection to be
            // out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-connection");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase("test-connection");
    }

    // Destroyed with the fixture, taking every file the test made with it.
    QTemporaryDir dir;
};

TEST_F(HistoryStoreTest, SittingsAndItemsComeBackAsWrittenInTheDataFolder)
{
    // The default location is checked by its tail only, since the data folder in front of it
    // depends on the environment.
    EXPECT_TRUE(defaultHistoryPath().endsWith("/data/ditmora/history.sqlite")) << defaultHistoryPath().toStdString();
    const QString path = file("sub/folder/history.sqlite");  // folders are made
    {
        // The store lives only in this block, so it is gone before an independent reader opens the
        // file.
        HistoryStore store(path);
        // The drill starts 100'000 ms after the default start and has its end set to 0, which must
        // come back as "never ended".
        SittingInfo drill = test::sitting(SittingKind::Drill, 1'700'000'100'000);
        drill.effectiveWpm = 12;
        drill.endMs = 0;
        drill.set = "Letters, \"quoted\"";
        // Items of the two sittings are interleaved, so the read-back order shows rows in the
        // order they were recorded, not grouped by sitting.
        const auto a = store.beginSitting(test::sitting());
        const auto b = store.beginSitting(drill);
        store.recordItem(a, test::judged("K", "K", 640));
        store.recordItem(b, test::judged("5", "H", 1200, true));
        JudgedItem listen = test::judged("QTH", "QTR", 2100);
        listen.listenError = true;
        store.recordItem(a, listen);
        JudgedItem timeout = test::judged("E", "");
        // judged gives an empty answer Verdict::Timeout; a null string is then set to check that
        // null is stored like empty.
        timeout.received = QString();  // null, as a drill's timeout has it
        store.recordItem(a, timeout);
        // Overrides the default end, which test::sitting puts at start + 60'000 =
        // 1'700'000'060'000.
        store.endSitting(a, 1'700'000'050'000);
        // A sitting with no answers must not become a row: the count of sittings below is 2, not
        // 3.
        store.beginSitting(test::sitting());  // no answers: leaves nothing
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.available()) << store.problem().toStdString();
        // K, 5, QTH and E make the four written items.
        EXPECT_EQ(store.writtenItems(), 4);
    }
    const std::vector<HistoryRow> rows = read(path);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].item.sent, "K");
    EXPECT_EQ(rows[0].item.verdict, Verdict::Correct);
    EXPECT_EQ(rows[0].item.answerMs, 640);
    EXPECT_EQ(rows[0].sitting.endMs, 1'700'000'050'000);
    EXPECT_EQ(rows[1].sitting.kind, SittingKind::Drill);
    EXPECT_EQ(rows[1].sitting.effectiveWpm, 12);
    EXPECT_EQ(rows[1].sitting.set, "Letters, \"quoted\"");
    EXPECT_EQ(rows[1].item.received, "H");
    EXPECT_EQ(rows[1].item.verdict, Verdict::Wrong);
    EXPECT_TRUE(rows[1].item.retry);
    EXPECT_EQ(rows[1].sitting.endMs, 0);  // never ended
    EXPECT_TRUE(rows[2].item.listenError);
    EXPECT_EQ(rows[3].item.verdict, Verdict::Timeout);
    // Rows 0 and 2 both came from sitting a; row 1 from the drill b.
    EXPECT_EQ(rows[0].sittingId, rows[2].sittingId);
    EXPECT_NE(rows[0].sittingId, rows[1].sittingId);

    // Checked on the test's own connection: WAL journal mode, the current schema version and that
    // only the two answered sittings were stored.
    sql(path, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
        EXPECT_EQ(q.value(0).toString(), "wal");
        ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
        EXPECT_EQ(q.value(0).toInt(), kSchemaVersion);
        ASSERT_TRUE(q.exec("SELECT count(*) FROM sittings") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
    });
}

TEST_F(HistoryStoreTest, AFileOfVersionOneIsMigratedAndKeepsItsAnswers)
{
    const QString path = file();
    sql(path, [](QSqlDatabase& db) {
        // An empty result from createVersion1 means the old schema was built.
        ASSERT_EQ(createVersion1(db), "");
        QSqlQuery q(db);
        // In a fresh table the sitting gets id 1, which the item then refers to.
        ASSERT_TRUE(q.exec("INSERT INTO sittings(kind, started, ended, wpm, set_name) VALUES(0, 1000, 2000, 18, 'old')"));
        ASSERT_TRUE(q.exec("INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms) "
                           "VALUES(1, 1500, 'R', 'K', 1, 900)"));
    });
    {
        // Read before the migration: the new fields read as off.
        const std::vector<HistoryRow> old = read(path);
        // The reader handles a version-one file before any store opens it; the retry field absent
        // there reads as false.
        ASSERT_EQ(old.size(), 1u);
        EXPECT_FALSE(old[0].item.retry);
    }
    {
        // Opening a store on the old file migrates it; the new item then uses the fields that
        // version one lacks.
        HistoryStore store(path);
        JudgedItem retried = test::judged("R", "R", 700, true);
        retried.listenError = true;
        store.recordItem(store.beginSitting(test::sitting()), retried);
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.available()) << store.problem().toStdString();
    }
    const std::vector<HistoryRow> rows = read(path);
    // The old answer keeps its place and values; the new one follows it.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].sitting.set, "old");
    EXPECT_EQ(rows[0].item.received, "K");
    EXPECT_EQ(rows[0].sitting.wpm, 18);
    EXPECT_TRUE(rows[1].item.retry);
    EXPECT_TRUE(rows[1].item.listenError);
    sql(path, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
        // After migration the version is 2, and foreign_key_check returning no row means every
        // item still refers to an existing sitting.
        EXPECT_EQ(q.value(0).toInt(), 2);
        ASSERT_TRUE(q.exec("PRAGMA foreign_key_check") );
        EXPECT_FALSE(q.next());
    });
}

TEST_F(HistoryStoreTest, AReaderReadsWhileTheWriterWrites)
{
    const QString path = file();
    HistoryStore store(path);
    const auto s = store.beginSitting(test::sitting());
    // 50 items are flushed first, so the reader has something to read from the start.
    for (int i = 0; i < 50; ++i)
        store.recordItem(s, test::judged("A", "A", i));
    ASSERT_TRUE(store.flush());
    // Reads go on between the writes of the same moment, never blocking them.
    std::size_t lastSeen = 0;
    // 20 rounds of 25 unflushed items: 50 + 500 = 550 rows in the end.
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 25; ++i)
            store.recordItem(s, test::judged("B", "B", i));
        const std::vector<HistoryRow> rows = read(path);
        // A read may lag behind unflushed writes, but the count it sees must never go back.
        EXPECT_GE(rows.size(), lastSeen);
        lastSeen = rows.size();
    }
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(store.available()) << store.problem().toStdString();
    EXPECT_EQ(read(path).size(), 550u);
}

TEST_F(HistoryStoreTest, ImportIsAllOrNothingAndResetRemovesOnlyTheHistory)
{
    const QString path = file();
    HistoryStore store(path);
    // One item, so the file holds one row before the import.
    store.recordItem(store.beginSitting(test::sitting()), test::judged("S", "S"));
    ASSERT_TRUE(store.flush());

    // Two rows under sitting id 7; importing them gives 1 + 2 = 3 rows.
    std::vector<HistoryRow> rows = test::rowsOf({{"A", "A"}, {"B", "V"}}, 7);
    QString error;
    ASSERT_TRUE(store.importRows(rows, &error)) << error.toStdString();
    EXPECT_EQ(read(path).size(), 3u);

    // An import that cannot be written whole (here: the disk fills) leaves
    // nothing of itself behind, and the store goes on.
    {
        const QString small = file("small.sqlite");
        // A separate store with a limit option: the two-row import fits under it, the 3000-row one
        // below does not.
        HistoryStore limited(small, HistoryStore::Options{8});
        ASSERT_TRUE(limited.importRows(rows, &error)) << error.toStdString();
        std::vector<HistoryRow> many;
        for (int i = 0; i < 3000; ++i)
            many.push_back({9, test::sitting(), test::judged("LONG ITEM", "LONG ITEM", i)});
        // The failed import must report a reason, leave the store usable, and leave only the first
        // import's two rows.
        EXPECT_FALSE(limited.importRows(many, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(limited.available());
        limited.flush();
        EXPECT_EQ(read(small).size(), 2u);
    }

    // Reset empties the history but keeps the file itself.
    ASSERT_TRUE(store.resetHistory(&error)) << error.toStdString();
    EXPECT_TRUE(read(path).empty());
    EXPECT_TRUE(QFile::exists(path));
    // A sitting still running goes on being recorded after a reset.
    const auto running = store.beginSitting(test::sitting());
    store.recordItem(running, test::judged("X", "X"));
    ASSERT_TRUE(store.resetHistory(&error));
    store.recordItem(running, test::judged("Y", "Y"));
    ASSERT_TRUE(store.flush());
    const std::vector<HistoryRow> after = read(path);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].item.sent, "Y");
}

// Each hostile file: the store refuses it, says why once, and the file's bytes
// stay as they were.
struct HostileCase {
    // Names the case in the failure trace.
    const char* name;
    // Builds the hostile file at the given path; the folder is passed for cases that need a
    // sibling file, such as the symlink's target.
    std::function<void(const QString& path, QTemporaryDir& dir)> make;
    // Matched by contains, so the message may say more around it.
    const char* said;  // a word the message must hold
    // Default-constructed unless a case needs a limit.
    HistoryStore::Options options{};
    // When set, the file is expected to be written up to the limit, so its bytes are not compared;
    // its integrity is checked instead.
    bool writeFirst = false;  // the refusal comes with the first write
};

TEST_F(HistoryStoreTest, HostileFilesAreLeftAloneAndSaidOnce)
{
    // ASSERT_TRUE here returns only from the lambda, not from the test.
    auto writeBytes = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // 400 ten-letter items give the file enough content that halving it cuts into real data.
    auto goodFile = [](const QString& path) {
        HistoryStore store(path);
        const auto s = store.beginSitting(test::sitting());
        for (int i = 0; i < 400; ++i)
            store.recordItem(s, test::judged("ABCDEFGHIJ", "ABCDEFGHIJ", i));
        store.flush();
    };
    const std::vector<HostileCase> cases = {
        {"not a database", [&](const QString& p, QTemporaryDir&) { writeBytes(p, QByteArray(5000, 'x')); },
         "not a database"},
        {"truncated",
         [&](const QString& p, QTemporaryDir&) {
             // The -wal and -shm siblings are removed so the truncated main file is all the store
             // finds.
             goodFile(p);
             QFile::remove(p + "-wal");
             QFile::remove(p + "-shm");
             QFile f(p);
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         "damaged"},
        {"newer version",
         [&](const QString& p, QTemporaryDir&) {
             goodFile(p);
             // A version above the one this program knows.
             sql(p, [](QSqlDatabase& db) { QSqlQuery(db).exec("PRAGMA user_version = 99"); });
         },
         "newer version"},
        {"another program's database",
         [&](const QString& p, QTemporaryDir&) {
             // A valid SQLite file whose only table is an unrelated one.
             sql(p, [](QSqlDatabase& db) { QSqlQuery(db).exec("CREATE TABLE t(x)"); });
         },
         "another program"},
        {"symlink",
         [&](const QString& p, QTemporaryDir& d) {
             goodFile(d.path() + "/real.sqlite");
             // The history path becomes a link to a good file elsewhere; the store must refuse the
             // link even though its target is sound.
             ASSERT_TRUE(QFile::link(d.path() + "/real.sqlite", p));
         },
         "symbolic link"},
        {"folder", [&](const QString& p, QTemporaryDir&) { ASSERT_TRUE(QDir().mkpath(p)); }, "folder"},
        {"fifo", [&](const QString& p, QTemporaryDir&) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "not a regular file"},
        {"read-only",
         [&](const QString& p, QTemporaryDir&) {
             // A good file whose owner may still read it but not write it.
             goodFile(p);
             ASSERT_TRUE(QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup));
         },
         "read-only"},
        // The limit cannot shrink a file: it is held at the size it has.
        {"full disk", [&](const QString& p, QTemporaryDir&) { goodFile(p); }, "full", HistoryStore::Options{1},
         true},
    };
    // Each case gets its own folder so no case sees another's leftovers.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir d;
        const QString path = d.path() + "/history.sqlite";
        c.make(path, d);
        // Taken before the store opens the file, for comparing afterwards.
        const QByteArray before = c.writeFirst ? QByteArray() : digest(path);
        HistoryStore store(path, c.options);
        // The spy is attached after the constructor returns, so the test needs the report to come
        // later than that.
        QSignalSpy said(&store, &HistoryStore::problemFound);
        const auto s = store.beginSitting(test::sitting());
        // 300 items give the store writes to attempt and refuse.
        for (int i = 0; i < 300; ++i)
            store.recordItem(s, test::judged("PARIS", "PARIS", i));
        // Refusal must not make flush fail or hang: it still returns true within the given wait.
        ASSERT_TRUE(store.flush(20000));
        EXPECT_FALSE(store.available());
        EXPECT_TRUE(store.problem().contains(c.said)) << store.problem().toStdString();
        // wait returns false if the signal came before it was called, so a count already at 1 is
        // accepted too.
        EXPECT_TRUE(said.wait(2000) || said.count() == 1);
        QCoreApplication::processEvents();
        // Events are processed once more: a second report arriving late would make the count 2.
        EXPECT_EQ(said.count(), 1);
        if (!c.writeFirst)
            EXPECT_EQ(digest(path), before);
        // Whatever was refused, reading never hangs (a FIFO) and never crashes.
        std::vector<HistoryRow> rows;
        QString error;
        // Its result is not checked; the call only has to return.
        readHistory(path, &rows, &error);
        // In the full-disk case the partly written file must still pass SQLite's integrity check.
        if (c.writeFirst) {
            sql(path, [](QSqlDatabase& db) {
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
                EXPECT_EQ(q.value(0).toString(), "ok");
            });
        }
    }
}

TEST_F(HistoryStoreTest, AFileLockedByAnotherProgramStopsTheHistoryAndSaysSo)
{
    const QString path = file();
    {
        // flush is never called; the single row read at the end shows the store's destruction
        // writes what it holds.
        HistoryStore store(path);
        store.recordItem(store.beginSitting(test::sitting()), test::judged("A", "A"));
    }
    // Another program holds the write lock for longer than the store waits.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "locker");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // BEGIN IMMEDIATE takes the write lock, and the uncommitted insert keeps the transaction
    // holding it.
    ASSERT_TRUE(q.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(q.exec("INSERT INTO sittings(kind, started) VALUES(0, 1)"));
    {
        HistoryStore store(path);
        store.recordItem(store.beginSitting(test::sitting()), test::judged("B", "B"));
        // The store gives up waiting, reports the lock, and flush still returns.
        ASSERT_TRUE(store.flush(20000));
        EXPECT_FALSE(store.available());
        EXPECT_TRUE(store.problem().contains("locked")) << store.problem().toStdString();
    }
    // The rollback drops the uncommitted sitting. The query and the handle are released before
    // removeDatabase, which needs the connection out of use.
    q.exec("ROLLBACK");
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("locker");
    // Only A: B was never written, and the locker's sitting was rolled back.
    EXPECT_EQ(read(path).size(), 1u);
}

}  // namespace
