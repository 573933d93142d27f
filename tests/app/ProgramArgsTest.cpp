// The real program from outside: --help and --version answer and exit without a
// display, a sound device or the single-instance marker; anything else, and a
// missing or read-only home, still starts the trainer.
#include "app/SingleInstance.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace ditmora;
using app::InstanceStatus;
using app::SingleInstance;

namespace {

class ProgramArgsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        binary = test::programBinary();
        if (binary.isEmpty())
            GTEST_SKIP() << "the program is not built next to the tests";
        runtime = home.path() + "/runtime";
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The environment of a user whose home and runtime folder are this test's.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.remove("XDG_CONFIG_HOME");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        return env;
    }

    // Every file under the home folder, relative to it.
    QStringList filesInHome() const
    {
        QStringList files;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(home.path()).relativeFilePath(it.next());
        return files;
    }

    QString binary;
    QTemporaryDir home;
    QString runtime;
};

TEST_F(ProgramArgsTest, HelpAndVersionAnswerWithoutDisplaySoundOrMarker)
{
    // Another copy holds the marker: the answers come all the same.
    SingleInstance other(runtime);
    ASSERT_EQ(other.acquire(), InstanceStatus::Acquired);
    const QStringList before = QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    struct Case {
        QStringList args;
        QByteArray output;  // what stdout starts with
    } cases[] = {
        {{"--version"}, "Ditmora v1.0.0.1b\n"},
        {{"-V"}, "Ditmora v1.0.0.1b\n"},
        {{"--help"}, "Usage: ditmora"},
        {{"-h", "--version"}, "Usage: ditmora"},
    };
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment env = environment();
        // A window would need this display, which does not exist: the program
        // would abort if it made one.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", ":999");
        env.insert("SDL_AUDIODRIVER", "no-such-driver");
        program.setProcessEnvironment(env);
        program.start(binary, c.args);
        ASSERT_TRUE(program.waitForFinished(60000)) << c.args.join(' ').toStdString();
        const QByteArray out = program.readAllStandardOutput();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.args.join(' ').toStdString();
        EXPECT_EQ(program.exitCode(), 0) << c.args.join(' ').toStdString() << ": " << program.readAllStandardError().toStdString();
        EXPECT_TRUE(out.startsWith(c.output)) << c.args.join(' ').toStdString() << ": " << out.toStdString();
    }
    EXPECT_EQ(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(filesInHome().filter(QRegularExpression("^(?!runtime/)")).isEmpty()) << filesInHome().join(' ').toStdString();
}

TEST_F(ProgramArgsTest, StartsDespiteUnknownArgumentsAndAnUnusableHome)
{
    struct Case {
        const char* what;
        QStringList args;
        const char* home;        // nullptr: unset; "": this test's home
        const char* configHome;  // nullptr: unset; relative ones are taken under this test's home
    } cases[] = {
        {"an unknown option", {"--no-such-option", "file.txt"}, "", nullptr},
        // (the configuration stays in this test's home, not the account's)
        {"no HOME", {}, nullptr, ".config"},
        {"a relative XDG_CONFIG_HOME", {}, "", "=relative/config"},
        {"a configuration folder not made yet", {}, "", "fresh/config"},
        {"a read-only home", {}, "/proc", nullptr},
        {"a read-only configuration folder", {}, "", "=/proc/no-such-folder"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = environment();
        if (!c.home)
            env.remove("HOME");
        else if (*c.home)
            env.insert("HOME", c.home);
        if (c.configHome) {
            const QString given = QString::fromLatin1(c.configHome);
            env.insert("XDG_CONFIG_HOME", given.startsWith('=') ? given.mid(1) : home.filePath(given));
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(binary, c.args);
        ASSERT_TRUE(program.waitForStarted(20000)) << c.what;

        // Started past the guard: it holds the marker (a lock file appears only
        // while a live process holds it), and goes on running.
        InstanceStatus status = InstanceStatus::Acquired;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000 && program.state() == QProcess::Running) {
            SingleInstance probe(runtime);
            if (QFileInfo::exists(probe.lockPath())) {
                status = probe.acquire();
                break;
            }
            QThread::msleep(20);
        }
        EXPECT_EQ(status, InstanceStatus::AlreadyRunning) << c.what;
        program.waitForFinished(2000);  // time for a start-up fault to show
        EXPECT_EQ(program.state(), QProcess::Running) << c.what << ": " << program.readAllStandardError().toStdString();
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(20000)) << c.what;
        // A terminated program leaves its lock file behind; the next start
        // takes it over, but this test's probe must not mistake it for a live one.
        QFile::remove(SingleInstance(runtime).lockPath());
    }
    // Nothing landed in the home folder outside the program's places.
    const QRegularExpression allowed(R"(^(runtime/|(\.config|fresh/config)/(testfile\.txt$|ditmora/)))");
    for (const QString& file : filesInHome())
        EXPECT_TRUE(allowed.match(file).hasMatch()) << file.toStdString();
}

}  // namespace
