// The answer phase of a test as a user meets it: how soon "Correct!" follows the
// key that completes an answer (Auto Enter), and the CPU used while an answer is
// awaited. The keys come from another thread while the window sleeps in its
// answer wait, as a key from the window system does.
//
// Run with QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy (make bench does).
#include "BenchSupport.h"
#include "audio/AudioEngine.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace ditmora;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kAnswers = 50;
constexpr int kIdleWaitMs = 10000;

// Types one letter into the answer field from its own thread, some time after it
// is asked to, so that the window is asleep in its wait when the key arrives.
class Typist {
public:
    explicit Typist(QWidget* field) : field_(field), thread_([this] { run(); }) {}
    ~Typist()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void typeSoon(QChar letter)
    {
        {
            std::lock_guard lock(mutex_);
            letter_ = letter;
        }
        wake_.notify_all();
    }

    Clock::time_point sentAt() const
    {
        std::lock_guard lock(mutex_);
        return sentAt_;
    }

private:
    void run()
    {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> delayMs(80, 200);
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || !letter_.isNull(); });
            if (quit_)
                return;
            const QChar letter = letter_;
            letter_ = QChar();
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
            lock.lock();
            sentAt_ = Clock::now();
            lock.unlock();
            // The key event is made where it is delivered: Qt's input devices
            // belong to the GUI thread. Posting the call is what wakes that thread.
            QMetaObject::invokeMethod(
                field_,
                [field = field_, letter] {
                    const int key = Qt::Key_A + (letter.unicode() - 'A');
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(letter));
                    QCoreApplication::sendEvent(field, &press);
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter));
                    QCoreApplication::sendEvent(field, &release);
                },
                Qt::QueuedConnection);
            lock.lock();
        }
    }

    QWidget* field_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    QChar letter_;
    bool quit_ = false;
    Clock::time_point sentAt_;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv)
{
    // Headless, and kept away from the user's own folders.
    bench::BenchWindow window(argc, argv);
    if (!window.startedUp())
        return 1;
    ui::FormMain& form = window.form;

    // A test of the alphabet in order at 45 WPM: the answer to item i is 'A' + i.
    form.SpinEditSpeed->setValue(45);
    form.ToggleSelfTest->click();
    form.RadioButtonSeqTest->setChecked(true);
    for (QCheckBox* box : {form.ChkSeq1, form.ChkSeq2, form.ChkSeq3, form.ChkSeq4, form.ChkSeq5, form.ChkSeq6,
                           form.ChkSeq7, form.ChkSeq8, form.ChkSeqNumber, form.ChkSeqSpc, form.ChkSeqCustom})
        box->setChecked(false);
    form.ChkAlphabet->setChecked(true);
    form.SpinEditTestWait->setValue(30);

    Typist typist(form.EditSelfTest);
    std::vector<double> latencies;
    int phase = 0;
    bool waiting = false;
    bool measuringIdle = false;
    bool wrongVerdict = false;
    double idleCpu = -1;
    bench::CpuMeter waitingMeter;

    // "Correct!" is shown just before the row is added: the row's arrival is the
    // moment the user sees the verdict.
    QObject::connect(form.StringGrid1->model(), &QAbstractItemModel::rowsInserted, [&] {
        const auto shown = Clock::now();
        if (form.PanelTestResult->text() != "Correct!")
            wrongVerdict = true;
        latencies.push_back(std::chrono::duration<double, std::milli>(shown - typist.sentAt()).count());
    });

    // Finds the start of each answer wait; coarse on purpose, it only hands the
    // next letter to the typist.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool now = !form.GroupBoxTestIO->title().isEmpty();
        if (now && !waiting) {
            if (phase < kAnswers) {
                typist.typeSoon(QChar('A' + phase % 26));
            } else if (!measuringIdle) {
                // The last wait gets no answer: the CPU it costs is measured.
                measuringIdle = true;
                watch.stop();
                waitingMeter.restart();
                QTimer::singleShot(kIdleWaitMs, &form, [&] {
                    idleCpu = waitingMeter.percentOfOneCore();
                    form.ToggleBoxStartTest->click();
                });
            }
            ++phase;
        }
        waiting = now;
    });
    watch.start(50);

    // For comparison: the window in test mode with no run, the same ten seconds.
    QEventLoop loop;
    bench::CpuMeter restingMeter;
    QTimer::singleShot(kIdleWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    const double restingCpu = restingMeter.percentOfOneCore();

    QTimer::singleShot(0, &form, [&] {
        form.ToggleBoxStartTest->click();  // returns when the run is released
        loop.quit();
    });
    loop.exec();

    if (latencies.size() != size_t(kAnswers) || wrongVerdict || idleCpu < 0) {
        std::fprintf(stderr, "the run did not go as planned: %zu answers, wrong verdict %d\n", latencies.size(),
                     int(wrongVerdict));
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("Auto Enter, key to \"Correct!\" over %d answers: median %.3f ms, worst %.3f ms\n", kAnswers,
                latencies[latencies.size() / 2], latencies.back());
    std::printf("waiting %d s for an answer: %.2f %% of one core (whole process)\n", kIdleWaitMs / 1000, idleCpu);
    std::printf("test mode, no run, %d s:     %.2f %% of one core (whole process)\n", kIdleWaitMs / 1000, restingCpu);
    return 0;
}
