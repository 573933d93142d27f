// A program killed at any moment while it writes answers: the file stays whole
// and holds every answer whose write had finished. And two programs writing one
// file at once, with a third reading it, lose nothing.
#include "stats/HistoryReader.h"
#include "stats/HistoryStore.h"
#include "stats/HistoryTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <signal.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

constexpr const char* kChildEnv = "DITMORA_HISTORY_KILL_CHILD";
constexpr const char* kCountEnv = "DITMORA_HISTORY_CHILD_WRITES";
constexpr int kWrites = 1000;

// Runs only inside the child process: writes answers one by one and reports
// each one once the writer has committed it.
TEST(HistoryKill, ChildWrites)
{
    const QByteArray path = qgetenv(kChildEnv);
    if (path.isEmpty())
        GTEST_SKIP() << "runs as the child of KilledWriterLeavesAWholeFile";
    HistoryStore store(QString::fromLocal8Bit(path));
    const auto s = store.beginSitting(test::sitting());
    const int writes = qEnvironmentVariableIsSet(kCountEnv) ? qEnvironmentVariableIntValue(kCountEnv) : kWrites;
    for (int i = 1; i <= writes; ++i) {
        store.recordItem(s, test::judged("PARIS", i % 3 ? "PARIS" : "PARIZ", i));
        store.flush();
        std::printf("%d\n", int(store.writtenItems()));
        std::fflush(stdout);
    }
    EXPECT_TRUE(store.available()) << store.problem().toStdString();
}

// The last count the child printed (a finished child prints its test report
// after the counts).
int lastReported(const QByteArray& out)
{
    int last = 0;
    for (const QByteArray& line : out.split('\n')) {
        bool number = false;
        const int n = line.trimmed().toInt(&number);
        if (number)
            last = n;
    }
    return last;
}

// Starts this test program again as a writer of `writes` answers into `path`.
void startWriter(QProcess& child, const QString& path, int writes)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildEnv, path);
    env.insert(kCountEnv, QString::number(writes));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=HistoryKill.ChildWrites"});
}

TEST(HistoryKill, KilledWriterLeavesAWholeFile)
{
    std::mt19937 rng(19);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString path = dir.path() + "/history.sqlite";
        QProcess child;
        startWriter(child, path, kWrites);
        ASSERT_TRUE(child.waitForStarted(20000));
        // Killed after some number of answers, a random moment within a write.
        const int after = int(rng() % (kWrites - 10)) + 1;
        QByteArray out;
        while (lastReported(out) < after && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        QThread::usleep(rng() % 2000);
        if (child.processId() > 0)  // never kill(0): that is this test's whole group
            ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(20000));
        out += child.readAllStandardOutput();
        const int reported = lastReported(out);
        ASSERT_GE(reported, after);

        const QString name = QStringLiteral("kill-check-%1").arg(round);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
            EXPECT_EQ(q.value(0).toString(), "ok");
            ASSERT_TRUE(q.exec("SELECT count(*) FROM items") && q.next());
            const int kept = q.value(0).toInt();
            EXPECT_GE(kept, reported);
            EXPECT_LE(kept, reported + 1);  // at most the one being written when killed
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

// Two instances of the program writing the same history at once (the program
// started twice), while a third reads it as the statistics window does: every
// read succeeds and never goes back, and no answer of either writer is lost.
TEST(HistoryKill, TwoProgramsWriteWhileAThirdReads)
{
    constexpr int kEach = 300;
    QTemporaryDir dir;
    const QString path = dir.path() + "/history.sqlite";
    QProcess first;
    QProcess second;
    startWriter(first, path, kEach);
    startWriter(second, path, kEach);
    ASSERT_TRUE(first.waitForStarted(20000));
    ASSERT_TRUE(second.waitForStarted(20000));

    std::size_t lastSeen = 0;
    int readsBetween = 0;  // reads that saw the writers under way
    while (first.state() == QProcess::Running || second.state() == QProcess::Running) {
        std::vector<HistoryRow> rows;
        QString error;
        ASSERT_TRUE(readHistory(path, &rows, &error)) << error.toStdString();
        EXPECT_GE(rows.size(), lastSeen);
        if (!rows.empty() && rows.size() < std::size_t(2 * kEach))
            ++readsBetween;
        lastSeen = rows.size();
        first.waitForFinished(5);
        second.waitForFinished(5);
    }
    for (QProcess* child : {&first, &second}) {
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        const QByteArray out = child->readAllStandardOutput();
        EXPECT_EQ(lastReported(out), kEach) << out.toStdString();
    }
    EXPECT_GT(readsBetween, 0);

    std::vector<HistoryRow> rows;
    QString error;
    ASSERT_TRUE(readHistory(path, &rows, &error)) << error.toStdString();
    EXPECT_EQ(rows.size(), std::size_t(2 * kEach));
}

}  // namespace
