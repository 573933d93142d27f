// `ditmora render` from outside, as a user runs it: no display, no sound
// device, the exit status and the message, the file there only when complete.
#include "support/TestSupport.h"
#include "render/RenderFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ditmora;

namespace {

// Each test runs the built program as a separate process, with a fresh temporary directory as both
// its home and its working directory. Every file a test expects, or expects to be absent, lives in
// that directory.
class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        binary = test::programBinary();
        // Without a built program beside the tests, the whole fixture is skipped rather than
        // failed.
        if (binary.isEmpty())
            GTEST_SKIP() << "the program is not built next to the tests";
        ASSERT_TRUE(dir.isValid());
    }

    // status stays -1 when the program did not start, or ended without a normal exit such as a
    // crash. This way a crash can never look like exit code 0, 1 or 2.
    struct Run {
        int status = -1;
        QString err;
    };

    // No display, no platform plugin choice and no sound device in sight.
    Run run(const QStringList& args, const QByteArray& input = {}) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The settings come from the test's own home, never the user's.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SDL_AUDIODRIVER", "XDG_CONFIG_HOME"})
            env.remove(name);
        // With XDG_CONFIG_HOME removed, the program looks for its settings under this HOME. That
        // is why the Koch speed test writes its file to .config/ditmora inside the temporary
        // directory.
        env.insert("HOME", dir.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(binary, QStringList{"render"} + args);
        // A failed start returns the default Run, so status checks fail with -1.
        if (!p.waitForStarted())
            return {};
        // The write channel is closed even when the input is empty. A program reading standard
        // input then sees its end at once instead of waiting for the 60-second timeout.
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden and system entries are listed too, so a leftover hidden or partial file would still
    // make the file-count checks fail.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QString binary;
    QTemporaryDir dir;
};

TEST_F(RenderCommandTest, GoodInvocationsWriteTheirFiles)
{
    struct Case {
        QStringList args;
        QString file;
        double minSeconds, maxSeconds;
    } cases[] = {
        {{"--wpm", "25", "--pitch", "650", "--text", "CQ CQ DE TEST", "-o", "cq.mp3"}, "cq.mp3", 4, 10},
        {{"--random", "groups", "--minutes", "0.2", "--seed", "7", "-o", "groups.ogg"}, "groups.ogg", 12, 20},
        {{"--sequence", "alphabet", "--minutes", "0.1", "--wpm", "45", "-q", "-o", "abc.flac"}, "abc.flac", 6, 10},
        {{"--text", "PARIS", "--format", "wav", "-o", "paris.audio"}, "paris.audio", 1, 10},
        {{"--koch", "12", "--minutes", "0.2", "--seed", "7", "-o", "lesson12.ogg"}, "lesson12.ogg", 12, 20},
        {{"--wpm", "25", "--effective", "15", "--text", "CQ CQ DE TEST", "-o", "farnsworth.wav"},
         "farnsworth.wav", 4, 15},
    };
    // Each case checks the exit status, then reads the file back and checks its length in seconds
    // (frames divided by rate) against the case's range.
    for (const Case& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        const test::ReadBack back = test::readBack(path(c.file));
        ASSERT_TRUE(back.opened) << c.file.toStdString();
        const double seconds = double(back.frames) / back.rate;
        EXPECT_GE(seconds, c.minSeconds) << c.file.toStdString();
        EXPECT_LE(seconds, c.maxSeconds) << c.file.toStdString();
    }
    // Six cases write six files, so no temporary or extra file may be left beside them.
    EXPECT_EQ(files().size(), 6);
}

// The length in milliseconds of the first mark of a rendered file.
static double firstMarkMs(const test::ReadBack& back)
{
    // Only the first channel is measured.
    const std::vector<std::int16_t> mono = test::channelOf(back.samples, back.channels, 0);
    constexpr int kThreshold = 1000;
    // Longer than half a period of the lowest pitch, far shorter than a gap.
    constexpr int kQuiet = 100;
    // start and end are the first and last samples at or above the threshold. quiet counts the
    // samples below it since the last loud one. More than 100 quiet samples ends the mark, so the
    // zero crossings inside a tone do not split it.
    std::int64_t start = -1, end = -1, quiet = 0;
    for (std::size_t i = 0; i < mono.size(); ++i) {
        if (std::abs(int(mono[i])) >= kThreshold) {
            if (start < 0)
                start = std::int64_t(i);
            end = std::int64_t(i);
            quiet = 0;
        } else if (start >= 0 && ++quiet > kQuiet) {
            break;
        }
    }
    // Returns 0 when nothing reaches the threshold. Otherwise it counts both ends: a span from 0
    // to 3968 at 22050 samples a second is 3969 samples, or 180 ms.
    return start < 0 ? 0 : 1000.0 * double(end + 1 - start) / back.rate;
}

// The unit is 1200/WPM ms. The default 20 WPM gives a 60 ms unit and a 180 ms dah; the saved 12
// WPM gives 100 ms and 300 ms. A value that is not a number falls back to the default 180.
TEST_F(RenderCommandTest, AKochLessonPlaysAtTheCoursesSavedSpeed)
{
    // Lesson 1 begins with K keyed alone: its first mark is a dah, 3 units of
    // 1200/WPM ms at the character speed.
    struct Case {
        const char* what;
        QByteArray settings;
        double dahMs;
    } cases[] = {
        {"no settings file: the course's defaults", {}, 180},
        {"the speeds set in the course window", "[KochCourse]\nCharacterWpm=12\nEffectiveWpm=8\n", 300},
        {"a broken value: the default", "[KochCourse]\nCharacterWpm=fast\n", 180},
    };
    const QString folder = dir.filePath(".config/ditmora");
    for (const Case& c : cases) {
        QDir().mkpath(folder);
        // The previous case's file is removed first, so the first case really runs with no
        // settings file.
        QFile::remove(folder + "/ditmora.ini");
        if (!c.settings.isEmpty()) {
            QFile ini(folder + "/ditmora.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.settings);
        }
        // --no-name keeps speech out, so the first sound is K's opening dah.
        const Run r = run({"--koch", "1", "--no-name", "--minutes", "0.05", "-q", "-o", "k.wav"});
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err.toStdString();
        const test::ReadBack back = test::readBack(path("k.wav"));
        ASSERT_TRUE(back.opened) << c.what;
        // The rise and fall round the ends of the mark by a few milliseconds.
        EXPECT_NEAR(firstMarkMs(back), c.dahMs, 6) << c.what;
    }
    // Only read: the render left the settings file as it was.
    QFile ini(folder + "/ditmora.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), cases[2].settings);
}

TEST_F(RenderCommandTest, TheSameSeedGivesTheSameFile)
{
    const QStringList args{"--random", "groups,calls", "--minutes", "0.1", "--qrn", "40", "--seed", "11"};
    ASSERT_EQ(run(args + QStringList{"-o", "a.wav"}).status, 0);
    ASSERT_EQ(run(args + QStringList{"-o", "b.wav"}).status, 0);
    ASSERT_EQ(run(QStringList{"--random", "groups,calls", "--minutes", "0.1", "--qrn", "40", "--seed", "12",
                              "-o", "c.wav"}).status, 0);
    // A file that cannot be opened yields empty bytes. That is why the next line requires a.wav to
    // be non-empty: two missing files would otherwise compare equal.
    const auto bytes = [&](const char* name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_FALSE(bytes("a.wav").isEmpty());
    EXPECT_EQ(bytes("a.wav"), bytes("b.wav"));
    EXPECT_NE(bytes("a.wav"), bytes("c.wav"));
}

TEST_F(RenderCommandTest, TextFromStandardInput)
{
    // The piped text and the --text argument hold the same line break, so the two renders must
    // match sample for sample.
    const Run piped = run({"-o", "in.wav"}, "CQ CQ\nDE TEST\n");
    ASSERT_EQ(piped.status, 0) << piped.err.toStdString();
    const Run typed = run({"--text", "CQ CQ\nDE TEST", "-o", "typed.wav"});
    ASSERT_EQ(typed.status, 0);
    EXPECT_EQ(test::readBack(path("in.wav")).samples, test::readBack(path("typed.wav")).samples);

    // Empty input exits with status 1 and the standard-input message, and writes no file.
    const Run empty = run({"--file", "-", "-o", "none.wav"}, "");
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(empty.err.contains("standard input holds no text")) << empty.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("none.wav")));
}

TEST_F(RenderCommandTest, AnyBytesRenderAsTheWindowTreatsThem)
{
    // Every byte value, invalid UTF-8 included, in a file and on standard input:
    // characters without a code are silence, nothing fails.
    QByteArray bytes;
    // All 256 byte values are used, including NUL and bytes that are invalid UTF-8.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    {
        QFile f(path("bytes.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const Run file = run({"--file", "bytes.txt", "--wpm", "45", "-o", "file.wav"});
    EXPECT_EQ(file.status, 0) << file.err.toStdString();
    const Run piped = run({"--wpm", "45", "-o", "piped.wav"}, bytes);
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    // The UTF-8 letters have no Morse code and come out as silence, while "CQ" still sounds.
    const Run text = run({"--text", "\xc3\x84\xc3\x9f \xe6\x97\xa5 CQ", "-o", "text.wav"});
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    // Each render must run longer than 22050 frames, so unknown bytes did not cut the text short.
    for (const char* name : {"file.wav", "piped.wav", "text.wav"})
        EXPECT_GT(test::readBack(path(name)).frames, 22050) << name;
}

TEST_F(RenderCommandTest, WrongArgumentsExitWithStatusTwo)
{
    const Run r = run({"--wpm", "99", "--text", "E", "-o", "x.wav"});
    EXPECT_EQ(r.status, 2);
    // Argument errors exit with 2, as one line on standard error prefixed by the program and
    // subcommand.
    EXPECT_EQ(r.err, "ditmora render: --wpm: 99 is out of range 5..45\n");
    const Run unknown = run({"--loud", "-o", "x.wav"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err.count('\n'), 1);
    // No argument error leaves a file behind.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(RenderCommandTest, TargetsThatCannotBeWrittenExitNonZero)
{
    // A named pipe and a folder, each with a .wav name, are targets that look like audio files but
    // cannot be written as regular files.
    ASSERT_EQ(mkfifo(path("pipe.wav").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wav"));
    struct Case {
        QStringList args;
        QString message;
    } cases[] = {
        {{"--text", "E", "-o", "missing/x.wav"}, "does not exist"},
        {{"--text", "E", "-o", "pipe.wav"}, "not a regular file"},
        {{"--text", "E", "-o", "/dev/null", "--format", "wav"}, "not a regular file"},
        {{"--text", "E", "-o", "folder.wav"}, "is a folder"},
        {{"--file", "no-such-book.txt", "-o", "book.wav"}, "no-such-book.txt"},
        {{"--file", "folder.wav", "-o", "book.wav"}, "folder.wav"},
    };
    // /dev/null needs --format because its name has no ending; without it the run would stop at
    // the format with status 2. The --file cases instead check that an unreadable input is named
    // in the message.
    for (const Case& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Only the pipe remains. The folder is not listed as a file, and no failed run created an
    // output.
    EXPECT_EQ(files(), QStringList{"pipe.wav"});
}

// Each case has no character that can be keyed: blanks, characters without a code, invalid bytes
// on standard input, a duration of 1e-300 minutes (above 0, so it passes the range check), and 1
// MiB of NUL bytes.
TEST_F(RenderCommandTest, NothingToKeyIsNotASuccess)
{
    struct Case {
        QStringList args;
        QByteArray input;
    } cases[] = {
        {{"--text", "   "}, {}},
        {{"--text", "#%^*~"}, {}},
        {{"--text", QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac")}, {}},
        {{}, "\xff\xfe\xff\n"},
        {{"--random", "letters", "--minutes", "1e-300"}, {}},
        {{"--file", "nul.txt"}, {}},
    };
    {
        QFile nul(path("nul.txt"));
        ASSERT_TRUE(nul.open(QIODevice::WriteOnly));
        nul.write(QByteArray(1 << 20, '\0'));
    }
    for (const Case& c : cases) {
        const Run r = run(c.args + QStringList{"-o", "silence.wav"}, c.input);
        EXPECT_EQ(r.status, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, "ditmora render: there is nothing to render\n") << c.args.join(' ').toStdString();
    }
    // Only the input file remains: an empty render writes no silent output.
    EXPECT_EQ(files(), QStringList{"nul.txt"});
}

TEST_F(RenderCommandTest, WhatCannotFitTheDiskIsRefusedAtOnce)
{
    // 8 MiB of "E " played 99 times at 5 WPM: terabytes of sound.
    {
        QFile text(path("e.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // "E " repeated 4 << 20 times (4,194,304) makes an 8 MiB text.
        text.write(QByteArray("E ").repeated(4 << 20));
    }
    QElapsedTimer clock;
    clock.start();
    const Run r = run({"--file", "e.txt", "--repeat", "99", "--wpm", "5", "-o", "big.wav"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.err.startsWith("ditmora render: the file would take about ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(" free")) << r.err.toStdString();
    // Taking less than 20 seconds shows the size was estimated and refused before any sound was
    // rendered.
    EXPECT_LT(clock.elapsed(), 20000);  // told before rendering, not after hours
    EXPECT_EQ(files(), QStringList{"e.txt"});
}

TEST_F(RenderCommandTest, EveryErrorIsOneLine)
{
    // The link points into a folder that does not exist, so it dangles.
    ASSERT_TRUE(QFile::link(path("gone/x.wav"), path("dangling.wav")));
    struct Case {
        QStringList args;
        int status;
        QString shown;
    } cases[] = {
        {{"--wpm", "9\n9", "--text", "E", "-o", "x.wav"}, 2, "'9\\n9'"},
        {{"--text", "E", "--format", "\x1b[2J\x1b[31mwav", "-o", "x.wav"}, 2, "'\\e[2J\\e[31mwav'"},
        {{"--wpm", "9\x07" "9", "--text", "E", "-o", "x.wav"}, 2, "'9\\x079'"},
        {{"--text", "E", "-o", QString::fromUtf8("no\nfolder\xc2\x9b" "31m/x.wav")}, 1,
         "no\\nfolder\\xC2\\x9B31m does not exist"},
        {{"--text", "E", "-o", "dangling.wav"}, 1, "is a link to"},
    };
    // Control and escape characters in a value are shown as escapes: a newline as \n, ESC as \e,
    // BEL as \x07, and the UTF-8 bytes of U+009B as \xC2\x9B. This keeps each message on a single
    // line. The dangling link is reported as a link, and not written through.
    for (const Case& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        // None of the raw ESC, carriage return or U+009B characters, which a terminal would act
        // on, may reach standard error.
        EXPECT_FALSE(r.err.contains(QChar(0x1b)) || r.err.contains('\r') || r.err.contains(QChar(0x9b)))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.shown)) << r.err.toStdString();
    }
}

TEST_F(RenderCommandTest, HelpListsTheOptionsWithoutADisplay)
{
    // Only the display variables are removed here, not the sound or config ones. The usage text
    // goes to standard output with exit code 0.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(binary, {"render", "--help"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith("Usage: ditmora render"));
    EXPECT_TRUE(out.contains("--speak-answers"));
}

}  // namespace
