// The single-instance guard: the decision and its messages, and the marker held
// by real processes, including one that is killed while holding it.
#include "app/Program.h"
#include "app/SingleInstance.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace ditmora;
using app::InstanceStatus;
using app::SingleInstance;

namespace {

// Set in the environment of a copy of this test program that is to hold the lock.
constexpr const char* kHolderVariable = "DITMORA_LOCK_HOLDER";

TEST(SingleInstanceDecision, OutcomeOfTheLockAttempt)
{
    struct Case {
        bool locked;
        QLockFile::LockError error;
        InstanceStatus expected;
    };
    for (const Case c : {Case{true, QLockFile::NoError, InstanceStatus::Acquired},
                         Case{false, QLockFile::LockFailedError, InstanceStatus::AlreadyRunning},
                         Case{false, QLockFile::PermissionError, InstanceStatus::CreationError},
                         Case{false, QLockFile::UnknownError, InstanceStatus::CreationError}}) {
        EXPECT_EQ(app::instanceStatusFor(c.locked, c.error), c.expected) << int(c.error);
    }
}

TEST(SingleInstanceDecision, MessagesOfARefusedStart)
{
    const auto running = app::instanceMessageFor(InstanceStatus::AlreadyRunning);
    EXPECT_EQ(running.text, "Program already running.");
    EXPECT_EQ(running.caption, "Warning");
    EXPECT_EQ(running.icon, QMessageBox::Warning);

    const auto failed = app::instanceMessageFor(InstanceStatus::CreationError);
    EXPECT_EQ(failed.text, "Instance creation error.");
    EXPECT_EQ(failed.caption, "Error");
    EXPECT_EQ(failed.icon, QMessageBox::Critical);

    EXPECT_TRUE(app::instanceMessageFor(InstanceStatus::Acquired).text.isEmpty());
}

// Records the first modal message box that opens, then closes it.
struct SeenBox {
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};

void closeNextBox(SeenBox* seen)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen->text = box->text();
            seen->caption = box->windowTitle();
            seen->icon = box->icon();
            seen->seen = true;
            box->accept();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

TEST(SingleInstanceDecision, RefusedStartShowsItsBoxAndEndsWithCodeZero)
{
    struct Case {
        InstanceStatus status;
        const char* text;
        const char* caption;
        QMessageBox::Icon icon;
    };
    for (const Case c : {Case{InstanceStatus::AlreadyRunning, "Program already running.", "Warning", QMessageBox::Warning},
                         Case{InstanceStatus::CreationError, "Instance creation error.", "Error", QMessageBox::Critical}}) {
        SeenBox seen;
        closeNextBox(&seen);
        EXPECT_EQ(app::refuseStart(c.status), 0);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.icon, c.icon);
    }
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path());
    ASSERT_EQ(first->acquire(), InstanceStatus::Acquired);
    SingleInstance second(dir.path());
    EXPECT_EQ(second.acquire(), InstanceStatus::AlreadyRunning);
    first.reset();
    EXPECT_EQ(second.acquire(), InstanceStatus::Acquired);
}

TEST(SingleInstance, AMarkerThatCannotBeMadeIsACreationError)
{
    QTemporaryDir dir;
    // A plain file where the folder should be: nothing can be created inside it,
    // whatever the user's rights.
    const QString notAFolder = dir.filePath("file");
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(SingleInstance(notAFolder).acquire(), InstanceStatus::CreationError);
    EXPECT_EQ(SingleInstance(dir.filePath("missing")).acquire(), InstanceStatus::CreationError);
    EXPECT_EQ(SingleInstance(QString()).acquire(), InstanceStatus::CreationError);
}

// Runs only inside the copy of this program started by the test below: takes
// the lock in the given folder, says so, and holds it until it is killed.
TEST(SingleInstanceHolder, HoldsTheLockUntilKilled)
{
    const QByteArray folder = qgetenv(kHolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "only runs as the lock-holding process";
    SingleInstance guard(QString::fromLocal8Bit(folder));
    ASSERT_EQ(guard.acquire(), InstanceStatus::Acquired);
    std::printf("locked\n");
    std::fflush(stdout);
    QThread::sleep(120);
}

bool waitForLine(QProcess& process, const QByteArray& line, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray seen;
    while (timer.elapsed() < timeoutMs) {
        process.waitForReadyRead(100);
        seen += process.readAllStandardOutput();
        if (seen.contains(line))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

TEST(SingleInstance, AnotherProcessHoldsTheMarkerAndAKilledHolderReleasesItAtOnce)
{
    QTemporaryDir dir;
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHolderVariable, dir.path());
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SingleInstanceHolder.HoldsTheLockUntilKilled"});
    ASSERT_TRUE(holder.waitForStarted(20000));
    ASSERT_TRUE(waitForLine(holder, "locked", 60000));

    SingleInstance second(dir.path());
    EXPECT_EQ(second.acquire(), InstanceStatus::AlreadyRunning);
    // However long the holder has run, its marker is not stale: age the lock
    // file by a day and look again.
    {
        QFile lockFile(second.lockPath());
        ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(second.acquire(), InstanceStatus::AlreadyRunning);

    holder.kill();  // SIGKILL: the holder gets no chance to clean up
    ASSERT_TRUE(holder.waitForFinished(20000));
    // The lock file is still there, but its process is gone: the very next
    // attempt takes it over, without waiting for it to age.
    EXPECT_TRUE(QFileInfo::exists(second.lockPath()));
    EXPECT_EQ(second.acquire(), InstanceStatus::Acquired);
}

// The real program as the first copy: it holds the marker where a second copy
// looks for it, and a crash of it does not block the next start.
TEST(SingleInstance, TheProgramHoldsTheMarkerAndLosesItWhenKilled)
{
    const QString binary = test::programBinary();
    if (binary.isEmpty())
        GTEST_SKIP() << "the program is not built next to the tests";

    QTemporaryDir runtime;  // made with mode 0700, as a runtime folder must be
    QTemporaryDir config;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    program.setProcessEnvironment(env);
    program.start(binary, {});
    ASSERT_TRUE(program.waitForStarted(20000));

    SingleInstance second(runtime.path());
    QElapsedTimer timer;
    timer.start();
    InstanceStatus status = InstanceStatus::Acquired;
    // Until the program has taken the marker, the test may get it itself; and a
    // marker read while the program is still writing it looks like no marker.
    // So look once it holds the holder's process id, name and host.
    const auto markerWritten = [&] {
        QFile marker(second.lockPath());
        return marker.open(QIODevice::ReadOnly) && marker.readAll().count('\n') >= 3;
    };
    while (timer.elapsed() < 60000) {
        if (markerWritten()) {
            status = second.acquire();
            break;
        }
        QThread::msleep(20);
    }
    EXPECT_EQ(status, InstanceStatus::AlreadyRunning);
    EXPECT_EQ(program.state(), QProcess::Running);

    program.kill();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(second.acquire(), InstanceStatus::Acquired);
}

}  // namespace
