// The real program under a real window manager (openbox on a virtual X server):
// the window opens where it was left, restart after restart, with its title bar
// on the screen, however the settings file and the scale factor have it.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <utility>
#include <string>
#include <memory>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// One virtual screen with openbox on it, shared by every test here.
class Desktop {
public:
    static Desktop* get() { return get(QSize(kScreenWidth, kScreenHeight)); }
    // One server per screen size, started on first use.
    static Desktop* get(const QSize& size)
    {
        static std::map<std::pair<int, int>, std::unique_ptr<Desktop>> desktops;
        auto& desktop = desktops[{size.width(), size.height()}];
        if (desktop)
            return desktop.get();
        // A server started beside another test's can lose the race for a free
        // display number and end at once: a fresh one is tried then.
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto d = std::make_unique<Desktop>(size);
            if (d->start()) {
                desktop = std::move(d);
                break;
            }
        }
        return desktop.get();
    }

    explicit Desktop(const QSize& size) : size_(size) {}

    ~Desktop()
    {
        for (QProcess* p : {&wm_, &server_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString display() const { return display_; }
    const QString& home() const { return homePath_; }

    // What an X tool prints, run against this screen.
    QString run(const QString& tool, const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        p.setProcessEnvironment(env);
        p.start(tool, args);
        if (!p.waitForFinished(10000))
            return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

private:
    bool start()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty() ||
            QStandardPaths::findExecutable("xwininfo").isEmpty() || QStandardPaths::findExecutable("xprop").isEmpty())
            return false;
        homePath_ = home_.path();
        // The server picks a free display and writes its number to its output.
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0",
                               QString("%1x%2x24").arg(size_.width()).arg(size_.height()), "-nolisten", "tcp"});
        if (!server_.waitForStarted(10000))
            return false;
        if (!ditmora::test::waitUntil([&] {
                server_.waitForReadyRead(50);
                output_ += server_.readAllStandardOutput();
                return output_.contains('\n');
            }, 20000))
            return false;
        display_ = ":" + QString::fromLatin1(output_.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.insert("HOME", homePath_);
        env.insert("XDG_CONFIG_HOME", homePath_ + "/wm-config");
        wm_.setProcessEnvironment(env);
        wm_.start("openbox", {"--sm-disable"});
        if (!wm_.waitForStarted(10000))
            return false;
        // The manager announces itself on the root window once it manages.
        return ditmora::test::waitUntil(
            [&] { return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }, 20000);
    }

    QSize size_;
    QTemporaryDir home_;
    QString homePath_;
    QProcess server_;
    QProcess wm_;
    QByteArray output_;
    QString display_;
};

using Values = std::map<std::string, std::string>;

// The four geometry values of the settings file.
Values readGeometry(const QString& path)
{
    Values values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        const std::string key = line.left(eq).trimmed().toStdString();
        if (eq > 0 && (key == "Top" || key == "Left" || key == "Width" || key == "Height"))
            values[key] = line.mid(eq + 1).trimmed().toStdString();
    }
    return values;
}

// The outer rectangle (frame included) of the top-level window titled `title`,
// as the X server has it: the inner area where xwininfo finds it, grown by the
// frame the manager says it drew (_NET_FRAME_EXTENTS: left, right, top, bottom).
QRect frameOnScreen(const Desktop& desktop, const QString& title)
{
    const QString info = desktop.run("xwininfo", {"-name", title});
    const auto number = [&](const char* label) {
        const QRegularExpressionMatch m = QRegularExpression(QString(label) + R"(:\s*(-?\d+))").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    const QRect inner(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
    const QString extents = desktop.run("xprop", {"-name", title, "_NET_FRAME_EXTENTS"});
    const QRegularExpressionMatch m = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(extents);
    if (!m.hasMatch())
        return inner;
    return inner.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        binary = ditmora::test::programBinary();
        if (binary.isEmpty())
            GTEST_SKIP() << "the program is not built";
        desktop = Desktop::get();
        if (!desktop)
            GTEST_SKIP() << "Xvfb, openbox, xwininfo or xprop is missing (scripts/install-deps.sh installs them)";
        ASSERT_TRUE(home.isValid());
        QDir().mkpath(home.path() + "/config/ditmora");
        QDir().mkpath(home.path() + "/runtime");
        QFile::setPermissions(home.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        iniPath = home.path() + "/config/ditmora/ditmora.ini";
    }

    void store(const QByteArray& settings)
    {
        QFile file(iniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Settings]\n" + settings);
    }

    // Starts the program on `on` and waits until the start-up has placed the
    // window (the About dialog it then opens is up).
    bool start(QProcess& program, const QString& scale = "1", Desktop* on = nullptr)
    {
        on = on ? on : desktop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", on->display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_SCALE_FACTOR", scale);
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
        env.insert("SDL_AUDIODRIVER", "dummy");
        // Under the sanitizers, the X keyboard library's own strndup trips the
        // strict string checks as the program connects, before any of its code
        // runs; and the X and D-Bus libraries keep memory to the end.
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", "detect_leaks=0");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(binary, {});
        if (!program.waitForStarted(20000)) {
            // Seen once on a loaded machine under the sanitizers: a start that
            // failed outright, restart after restart. Say why, and try once more.
            std::fprintf(stderr, "the program did not start (%s); trying again\n",
                         qPrintable(program.errorString()));
            QThread::msleep(1000);
            program.start(binary, {});
            if (!program.waitForStarted(20000)) {
                ADD_FAILURE() << "the program did not start: " << program.errorString().toStdString();
                return false;
            }
        }
        return ditmora::test::waitUntil([&] { return frameOnScreen(*on, "About").width() > 0; }, 60000);
    }

    // The frame of the window titled `title` once it has settled: the manager
    // has framed it and the program has checked its place against the frame,
    // so two looks in a row agree.
    static QRect settledFrame(const Desktop& on, const QString& title)
    {
        QRect frame;
        ditmora::test::waitUntil(
            [&] {
                const QRect before = frameOnScreen(on, title);
                QThread::msleep(400);
                frame = frameOnScreen(on, title);
                return frame == before && frame.width() > 0;
            },
            20000);
        return frame;
    }

    // Ends the program with a termination signal, which saves the settings.
    static void end(QProcess& program)
    {
        // A program that already ended has no id: kill(0) would end this test's whole group.
        if (program.processId() > 0)
            ::kill(pid_t(program.processId()), SIGTERM);
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // Starts the program, notes where its window is, and ends it.
    QRect runOnce(const QString& scale = "1")
    {
        QProcess program;
        const bool up = start(program, scale);
        const QRect frame = settledFrame(*desktop, "Ditmora by QX7RTV");
        end(program);
        EXPECT_TRUE(up) << "the start-up never reached the About dialog";
        return frame;
    }

    static bool titleBarOnScreen(const QRect& frame)
    {
        return frame.top() >= 0 && frame.top() + 20 <= kScreenHeight && frame.left() + 48 <= kScreenWidth &&
               frame.right() >= 48;
    }

    QString binary;
    Desktop* desktop = nullptr;
    QTemporaryDir home;
    QString iniPath;
};

TEST_F(WindowManagerTest, TheWindowOpensWhereItWasLeftRestartAfterRestart)
{
    store("Top=40\nLeft=100\nHeight=520\nWidth=840\n");
    QRect first;
    for (int run = 1; run <= 10; ++run) {
        const QRect frame = runOnce();
        const Values saved = readGeometry(iniPath);
        ASSERT_EQ(saved.at("Top"), "40") << "run " << run;
        ASSERT_EQ(saved.at("Left"), "100") << "run " << run;
        ASSERT_EQ(saved.at("Width"), "840") << "run " << run;
        ASSERT_EQ(saved.at("Height"), "520") << "run " << run;
        // The window really is there, in a frame with a title bar above it.
        if (run == 1)
            first = frame;
        EXPECT_EQ(frame, first) << "run " << run;
        EXPECT_GT(frame.height(), 520) << "no frame: is the window manager running?";
        EXPECT_TRUE(titleBarOnScreen(frame)) << "run " << run;
    }
}

TEST_F(WindowManagerTest, TooLargeOrOffScreenPlacesOpenFittedWithTheTitleBarOnTheScreen)
{
    struct Case {
        const char* what;
        QByteArray settings;
        QString scale;
        bool wholeOnScreen;  // fitted or centred by the program, not left where stored
        int keptWidth;       // the width kept for the next start: the user's, not the one a screen forced
        int keptHeight;      // (0: what the window got)
    };
    const Case cases[] = {
        {"at the top edge", "Top=0\nLeft=0\nHeight=520\nWidth=840\n", "1", false, 840, 520},
        {"larger than the screen", "Top=10\nLeft=10\nHeight=30000\nWidth=30000\n", "1", true, 0, 0},
        {"the largest int", "Top=10\nLeft=10\nHeight=2147483647\nWidth=2147483647\n", "1", true, 0, 0},
        {"corner far out", "Top=-2147483648\nLeft=-2147483648\nHeight=520\nWidth=840\n", "1", true, 840, 520},
        {"right edge overflow", "Top=100\nLeft=2147483600\nHeight=520\nWidth=900\n", "1", true, 900, 520},
        {"a large window at twice the scale", "Top=0\nLeft=0\nHeight=1040\nWidth=1680\n", "2", true, 1680, 1040},
        {"first run at twice the scale", "", "2", true, 840, 520},
    };
    for (const Case& c : cases) {
        store(c.settings);
        const QRect frame = runOnce(c.scale);
        EXPECT_TRUE(titleBarOnScreen(frame)) << c.what << ": frame at " << frame.x() << "," << frame.y();
        EXPECT_LE(frame.width(), kScreenWidth) << c.what;
        EXPECT_LE(frame.height(), kScreenHeight) << c.what;
        if (c.wholeOnScreen)
            EXPECT_TRUE(QRect(0, 0, kScreenWidth, kScreenHeight).contains(frame)) << c.what;
        // What is saved is the size the user chose, where a screen too small
        // forced a smaller one, and never a hostile value.
        const Values saved = readGeometry(iniPath);
        if (c.keptWidth > 0) {
            EXPECT_EQ(std::stoll(saved.at("Width")), c.keptWidth) << c.what;
            EXPECT_EQ(std::stoll(saved.at("Height")), c.keptHeight) << c.what;
        } else {
            EXPECT_LE(std::stoll(saved.at("Width")) * c.scale.toInt(), kScreenWidth) << c.what;
            EXPECT_LE(std::stoll(saved.at("Height")) * c.scale.toInt(), kScreenHeight) << c.what;
        }
        EXPECT_GE(std::stoll(saved.at("Top")), 0) << c.what;
    }
}

TEST_F(WindowManagerTest, EveryWindowOpensWithinASmallScreen)
{
    // The laptop at twice the scale (640x400 in the toolkit's pixels) and a
    // netbook's 1024x600: every window of the program, opened by its key.
    struct Screen {
        QSize size;
        QString scale;
    } screens[] = {{{1280, 800}, "2"}, {{1024, 600}, "1"}};
    const struct {
        const char* title;
        const char* keys;
    } windows[] = {
        {"Koch course", "ctrl+k"},         {"Statistics", "ctrl+shift+s"},   {"Character drill", "ctrl+shift+d"},
        {"Sending practice", "ctrl+shift+k"}, {"Export audio", "ctrl+shift+e"},
    };
    for (const Screen& screen : screens) {
        Desktop* on = Desktop::get(screen.size);
        ASSERT_TRUE(on) << "no virtual screen of " << screen.size.width() << "x" << screen.size.height();
        store("");
        QProcess program;
        ASSERT_TRUE(start(program, screen.scale, on));
        const QRect area(QPoint(0, 0), screen.size);
        const QRect main = settledFrame(*on, "Ditmora by QX7RTV");
        EXPECT_TRUE(area.contains(main)) << "main window at " << screen.size.width();
        on->run("xdotool", {"search", "--name", "About", "windowactivate", "--sync", "key", "Escape"});
        // The main window's title gains the version once the About dialog is
        // closed: it is found by the end of it.
        QString mainWindow;
        ditmora::test::waitUntil([&] {
            mainWindow = on->run("xdotool", {"search", "--name", "by QX7RTV"}).split('\n').first().trimmed();
            return !mainWindow.isEmpty();
        }, 10000);
        ASSERT_FALSE(mainWindow.isEmpty()) << on->run("xwininfo", {"-root", "-tree"}).toStdString();
        for (const auto& w : windows) {
            on->run("xdotool", {"windowactivate", "--sync", mainWindow, "key", w.keys});
            const QRect frame = settledFrame(*on, w.title);
            EXPECT_GT(frame.width(), 0) << w.title << " did not open";
            EXPECT_TRUE(area.contains(frame)) << w.title << " on " << screen.size.width() << "x" << screen.size.height()
                                              << " (scale " << screen.scale.toStdString() << "): " << frame.x() << ","
                                              << frame.y() << " " << frame.width() << "x" << frame.height();
        }
        end(program);
    }
}

}  // namespace
