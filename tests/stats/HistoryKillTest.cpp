// A program killed at any moment while it writes answers: the file stays whole
// and holds every answer whose write had finished.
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
    for (int i = 1; i <= kWrites; ++i) {
        store.recordItem(s, test::judged("PARIS", i % 3 ? "PARIS" : "PARIZ", i));
        store.flush();
        std::printf("%d\n", int(store.writtenItems()));
        std::fflush(stdout);
    }
}

int lastReported(const QByteArray& out)
{
    const QList<QByteArray> lines = out.trimmed().split('\n');
    return lines.isEmpty() || lines.last().isEmpty() ? 0 : lines.last().toInt();
}

TEST(HistoryKill, KilledWriterLeavesAWholeFile)
{
    std::mt19937 rng(19);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString path = dir.path() + "/history.sqlite";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildEnv, path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=HistoryKill.ChildWrites"});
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

}  // namespace
