// Soak: random clicks, keys and plays against the real window for a number of
// minutes, as a restless user would, with hostile files among those it loads.
// A watchdog thread reports every time the window stops handling its events for
// more than 2 s; resident memory is sampled each minute.
//
//   soak [minutes] [seed]        (default 10 minutes)
//
// Not part of `make bench`: it runs for minutes. `make soak` runs it.
#include "HeadlessWindow.h"
#include "ProcessMemory.h"
#include "ui/Lifecycle.h"
#include "ui/TextSourceWidgets.h"
#include "ui/FormMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace ditmora;

namespace {

constexpr qint64 kStallMs = 2000;

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reports stalls from outside the GUI thread: the GUI thread stamps a heartbeat
// every 50 ms; this thread looks at it every 100 ms.
class StallWatchdog {
public:
    StallWatchdog() : thread_([this] { watch(); }) {}
    ~StallWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    void beat() { heartbeat_ = nowMs(); }
    int stalls() const { return stalls_; }
    qint64 longestMs() const { return longest_; }

private:
    void watch()
    {
        bool inStall = false;
        while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const qint64 age = nowMs() - heartbeat_;
            longest_ = std::max(longest_.load(), age);
            if (age > kStallMs && !inStall) {
                ++stalls_;
                std::printf("STALL: the window has not handled events for %lld ms\n", static_cast<long long>(age));
                std::fflush(stdout);
            }
            inStall = age > kStallMs;
        }
    }

    std::atomic<qint64> heartbeat_{nowMs()};
    std::atomic<qint64> longest_{0};
    std::atomic<int> stalls_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Files the user might pick, hostile ones among them.
QStringList prepareFiles(const QTemporaryDir& dir)
{
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    QByteArray longLine;
    while (longLine.size() < 2000000)
        longLine += "qrl qrm qrn qrp ";
    const QString fifo = dir.filePath("pipe.txt");
    mkfifo(QFile::encodeName(fifo).constData(), 0600);
    return {
        write("song.txt", "Twinkle twinkle little star\nhow I wonder what you are\n"),
        write("qso.txt", "CQ CQ DE QX7RTV K\nQX7RTV DE QW3LMN K\n"),
        write("long.txt", longLine),
        write("nul.txt", QByteArray(100000, '\0')),
        fifo,
        QStringLiteral("/dev/zero"),
        dir.filePath("missing.txt"),
    };
}

class RandomUser : public QObject {
public:
    RandomUser(ui::FormMain& form, QStringList files, unsigned seed)
        : form_(form), files_(std::move(files)), rng_(seed)
    {
        connect(&act_, &QTimer::timeout, this, &RandomUser::act);
        connect(&dialogs_, &QTimer::timeout, this, &RandomUser::answerDialogs);
        act_.start(40);
        dialogs_.start(100);
    }
    void stop()
    {
        act_.stop();
    }
    long actions() const { return actions_; }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void act()
    {
        // Not every tick: the user's pace varies from hammering to pausing.
        if (pick(4) != 0)
            return;
        // Posted, not run here: a timer does not fire again while its own handler
        // still runs, and a play runs for as long as it plays.
        QMetaObject::invokeMethod(this, &RandomUser::move, Qt::QueuedConnection);
    }

    void move()
    {
        ++actions_;
        const std::vector<std::function<void()>> moves = {
            [&] { form_.BtnPlayText->click(); },
            [&] { form_.BtnPlaySelected->click(); },
            [&] { form_.btnStop->click(); },
            [&] { toggle(); },
            [&] { chooseRadio(); },
            [&] { setNumber(); },
            [&] { typeKey(); },
            [&] { phrase(); },
            [&] {
                if (pick(6) == 0)
                    form_.BtnFile->click();  // the dialog is answered by answerDialogs
            },
            [&] { clickDisplay(); },
        };
        moves[std::size_t(pick(int(moves.size())))]();
    }

    void toggle()
    {
        const QList<QCheckBox*> boxes = {form_.ChkLtr, form_.ChkNum, form_.ChkSpc, form_.ChkGroup, form_.ChkSerial,
            form_.ChkQcode, form_.ChkAbv, form_.ChkCall, form_.ChkPrefix, form_.ChkConj, form_.ChkCustom,
            form_.ChkSeq1, form_.ChkSeq2, form_.ChkSeq5, form_.ChkAlphabet, form_.ChkSeqNumber, form_.ChkSeqSpc,
            form_.ChkSplitFile, form_.ChkFullScreen, form_.ChkHideText, form_.ChkHypnotic, form_.ChkSynesthetic,
            form_.ChkDitDah, form_.ChkRndTone};
        QCheckBox* box = boxes[pick(int(boxes.size()))];
        if (box->isEnabled())
            box->click();
    }

    void chooseRadio()
    {
        const QList<QRadioButton*> radios = {form_.RadioButtonRndTest, form_.RadioButtonSeqTest,
            form_.RadioButtonFile, form_.RadioButtonRptTxt, form_.RadioButtonRptChar};
        radios[pick(int(radios.size()))]->click();
    }

    void setNumber()
    {
        switch (pick(8)) {
        case 0: form_.SpinEditSpeed->setValue(20 + pick(26)); break;
        case 1: form_.SpinEditRpt->setValue(1 + pick(3)); break;
        case 2: form_.SpinEditSeparation->setValue(pick(3)); break;
        case 3: form_.SpinEditQRN->setValue(pick(60)); break;
        case 4: form_.TrackBarPitch->setValue(pick(11)); break;
        case 5: form_.TrackBarVolume->setValue(pick(21)); break;
        case 6: form_.TrackBarStraight->setValue(pick(101)); break;
        default: form_.SpinEditGroupLen->setValue(form_.SpinEditGroupLen->minimum() + pick(5)); break;
        }
    }

    void typeKey()
    {
        static const QString keys = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 /=?#*.,\b");
        const QChar c = keys.at(pick(int(keys.size())));
        const int key = c == u'\b' ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(form_.EditText, &press);
        if (form_.EditText->text().size() > 40)
            form_.EditText->setText("cq de qx7rtv");
    }

    void phrase()
    {
        const QList<QAction*> items = form_.PopupMenu1->actions();
        QAction* item = items[pick(int(items.size()))];
        if (item->isSeparator() || item->objectName() == "MenuItem3")
            return;  // Paste would bring in whatever the clipboard holds
        emit form_.EditText->customContextMenuRequested(QPoint(4, 4));
        form_.PopupMenu1->hide();
        item->trigger();
    }

    void clickDisplay()
    {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, form_.StaticTextShow->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.StaticTextShow, &press);
    }

    void answerDialogs()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            const QString path = pick(5) == 0 ? QString() : files_[pick(int(files_.size()))];
            QMetaObject::invokeMethod(dialog, [dialog, path] {
                if (path.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(path);
                    static_cast<QDialog*>(dialog)->accept();
                }
            }, Qt::QueuedConnection);
        }
    }

    ui::FormMain& form_;
    QStringList files_;
    std::mt19937 rng_;
    QTimer act_;
    QTimer dialogs_;
    long actions_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    QTemporaryDir home;
    bench::headlessEnvironment(home);
    QApplication app(argc, argv);
    bench::HeadlessWindow window;
    ui::FormMain& form = window.form;

    StallWatchdog watchdog;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { watchdog.beat(); });
    heartbeat.start(50);

    QTemporaryDir files;
    RandomUser user(form, prepareFiles(files), seed);
    std::printf("soak: %.1f min, seed %u\nminute  RSS (MiB)  actions  longest stall so far (ms)\n", minutes, seed);
    std::fflush(stdout);

    // The end: stop acting, press Stop, and leave every loop once it unwinds.
    bool finished = false;
    QTimer sampler;
    auto finish = [&] {
        user.stop();
        sampler.stop();
        form.btnStop->click();
        finished = true;
    };
    // A run of whole minutes ends with its last sample, however late a busy
    // window delivers it; a shorter run simply ends on time.
    const int wholeMinutes = int(minutes);
    int minute = 0;
    std::vector<double> rssByMinute;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        ++minute;
        const double rss = double(bench::statusKiB("VmRSS")) / 1024.0;
        rssByMinute.push_back(rss);
        std::printf("%6d  %9.1f  %7ld  %lld\n", minute, rss, user.actions(),
                    static_cast<long long>(watchdog.longestMs()));
        std::fflush(stdout);
        if (minute >= wholeMinutes)
            finish();
    });
    sampler.setTimerType(Qt::PreciseTimer);
    sampler.start(60000);
    if (wholeMinutes == 0)
        QTimer::singleShot(int(minutes * 60000), finish);
    while (!finished || !form.StopRequested)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // The stop above returns into whatever played; give it time to unwind.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    std::printf("actions: %ld, stalls over %lld ms: %d, longest time without handling events: %lld ms\n",
                user.actions(), static_cast<long long>(kStallMs), watchdog.stalls(),
                static_cast<long long>(watchdog.longestMs()));
    if (rssByMinute.size() >= 2)
        std::printf("RSS at minute 2: %.1f MiB, at minute %zu: %.1f MiB (%+.1f MiB)\n", rssByMinute[1],
                    rssByMinute.size(), rssByMinute.back(), rssByMinute.back() - rssByMinute[1]);
    return watchdog.stalls() == 0 ? 0 : 1;
}
