// The settings file: load and save of a full file (every key and a custom pick
// of 50 items), and the start-up of the main window with those settings
// applied, from before the audio engine opens to the end of the start-up
// sequence.
//
// Run with QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy (set here unless
// given).
#include "settings/DataFolder.h"
#include "ui/Lifecycle.h"
#include "ui/Settings.h"
#include "audio/AudioEngine.h"
#include "player/SelectionList.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <time.h>

using namespace ditmora;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void fillPick(ui::FormMain& form)
{
    for (int i = 0; i < player::SelectionList::kMaxEntries; ++i)
        form.selection->add("ITEM" + std::to_string(i), "Meaning of item " + std::to_string(i));
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void runUntilStarted(ui::FormMain& form)
{
    while (!form.lifecycle->startupDone())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Loading and saving a full file of ordinary settings, round after round.
void loadAndSave(const QString& path)
{
    constexpr int kRounds = 50;
    audio::AudioEngine engine;
    engine.open(-1);
    {
        ui::FormMain form(engine);
        fillPick(form);
        app::SaveSettings(form, path);
    }

    std::vector<double> loadMs;
    std::vector<double> saveMs;
    for (int i = 0; i < kRounds; ++i) {
        ui::FormMain form(engine);
        QElapsedTimer timer;
        timer.start();
        app::LoadSettings(form, path);
        loadMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        app::SaveSettings(form, path);
        saveMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("settings file with 50 custom items, %d rounds: load median "
                "%.3f ms (worst %.3f), "
                "save median %.3f ms (worst %.3f)\n",
        kRounds, median(loadMs), *std::max_element(loadMs.begin(), loadMs.end()), median(saveMs),
        *std::max_element(saveMs.begin(), saveMs.end()));
}

void hostileItems(const QString& path)
{
    // A hand-edited file at the limits: 50 custom items of 100 KB each (and
    // as long a hint each), against the full file of ordinary items above.
    // The start-up loads either in one go, so the longest turn of the event
    // loop from the start-up to the pick shown is what the user waits.
    QByteArray ordinary;
    {
        QFile saved(path);
        saved.open(QIODevice::ReadOnly);
        ordinary = saved.readAll();
    }
    QByteArray hostile = "[Data]\n";
    for (int n = 0; n < player::SelectionList::kMaxEntries; ++n) {
        const QByteArray item = QByteArray::number(n) + QByteArray(100 * 1024, char('A' + n % 26));
        hostile += "sel" + QByteArray::number(n) + "=" + item + "\nsel-h" + QByteArray::number(n) + "=" + item + "\n";
    }
    for (const auto& [name, content] : {std::pair{"ordinary items", ordinary}, std::pair{"100 KB items", hostile}}) {
        std::vector<double> loadMs;
        std::vector<double> loadCpuMs;
        std::vector<double> stallMs;
        for (int i = 0; i < 5; ++i) {
            QFile file(path);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(content);
            file.close();
            audio::AudioEngine fresh;
            fresh.open(-1);
            {
                ui::FormMain form(fresh);
                QElapsedTimer timer;
                const double cpuFrom = threadCpuMs();
                timer.start();
                app::LoadSettings(form, path);
                loadMs.push_back(double(timer.nsecsElapsed()) / 1e6);
                loadCpuMs.push_back(threadCpuMs() - cpuFrom);
            }
            ui::FormMain form(fresh);
            QElapsedTimer clock;
            qint64 last = 0;
            qint64 longest = 0;
            QTimer ticker;
            ticker.setTimerType(Qt::PreciseTimer);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                longest = std::max(longest, clock.elapsed() - last);
                last = clock.elapsed();
            });
            clock.start();
            ticker.start(1);
            form.show();
            runUntilStarted(form);
            // The pick's view laid out and drawn, as when the user opens it.
            form.ChkCustom->setChecked(true);
            form.ChkShowSelected->setChecked(true);
            QApplication::processEvents();
            longest = std::max(longest, clock.elapsed() - last);
            stallMs.push_back(double(longest));
        }
        std::printf("50 custom items, %s, 5 runs: load median %.1f ms (worst %.1f; GUI-thread CPU median %.1f ms), "
                    "longest event-loop stall from the start-up to the pick shown median %.0f ms (worst %.0f)\n",
                    name, median(loadMs), *std::max_element(loadMs.begin(), loadMs.end()), median(loadCpuMs),
                    median(stallMs), *std::max_element(stallMs.begin(), stallMs.end()));
        std::printf("  stalls run by run:");
        for (double v : stallMs)
            std::printf(" %.0f", v);
        std::printf(" ms\n");
    }
    QFile::remove(path);
}

void startUp()
{
    std::vector<double> startMs;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        audio::AudioEngine fresh;
        fresh.open(-1);
        ui::FormMain form(fresh);
        form.show();
        runUntilStarted(form);
        startMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("start-up to the window shown with the settings applied, 10 "
                "runs: median %.1f ms (worst %.1f)\n",
        median(startMs), *std::max_element(startMs.begin(), startMs.end()));
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);

    const QString path = app::settingsPath(app::ProgramFolder());
    loadAndSave(path);
    hostileItems(path);
    startUp();
    return 0;
}
