#pragma once

// What the benchmarks that run the whole window share: a headless set-up kept
// away from the user's folders, the wait for the start-up sequence, and a CPU
// meter for the whole process.
#include "HeadlessWindow.h"
#include "ui/Lifecycle.h"
#include "audio/AudioEngine.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ditmora::bench {

// Offscreen Qt and SDL's dummy driver unless the caller's environment says
// otherwise, and a throw-away settings folder that lives as long as the result.
// Call before the QApplication is made.
inline std::unique_ptr<QTemporaryDir> headlessEnvironment()
{
    auto home = std::make_unique<QTemporaryDir>();
    headlessEnvironment(*home);
    return home;
}

// Runs the event loop until the shown window has finished its start-up sequence.
// False when it has not after 20 s.
inline bool waitForStartup(ui::FormMain& form)
{
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    while (!form.lifecycle->startupDone() && wall.elapsed() < 20000) {
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return form.lifecycle->startupDone();
}

// The program's window on the default output, shown as a user starts it, with
// the application around it.
struct BenchWindow {
    BenchWindow(int& argc, char** argv) : home(headlessEnvironment()), app(argc, argv), form(opened(engine))
    {
        form.show();
    }

    // Waits for the start-up sequence; says so on stderr when it did not run.
    bool startedUp()
    {
        if (waitForStartup(form))
            return true;
        std::fprintf(stderr, "start-up did not run\n");
        return false;
    }

    std::unique_ptr<QTemporaryDir> home;
    QApplication app;
    audio::AudioEngine engine;
    ui::FormMain form;

private:
    static audio::AudioEngine& opened(audio::AudioEngine& engine)
    {
        engine.open(-1);
        return engine;
    }
};

// CPU time of the whole process (every thread) since the last restart, as a
// share of one core over the wall time that passed.
class CpuMeter {
public:
    CpuMeter() { restart(); }

    void restart()
    {
        cpuFrom_ = cpuSeconds();
        wall_.start();
    }

    double percentOfOneCore() const
    {
        return 100.0 * (cpuSeconds() - cpuFrom_) / (double(wall_.elapsed()) / 1000.0);
    }

    static double cpuSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

private:
    double cpuFrom_ = 0;
    QElapsedTimer wall_;
};

}  // namespace ditmora::bench
