// What the listener hears when the item player runs through the real window:
// the silence between characters measured on the mixer's sample clock, the time
// from a Stop click to the last sound, and the CPU used while playing.
//
// Run with QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy (make bench does).
#include "BenchSupport.h"
#include "BenchStats.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "morse/Timing.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ditmora;

using ditmora::bench::Stats;

namespace {

// Prints one row of gap figures; `s.count` is a `size_t`, which is why it takes `%zu`.
void print(const char* what, const Stats& s)
{
    std::printf("%-44s median %6.3f ms   p99 %6.3f ms   worst %6.3f ms   (%zu gaps)\n", what, s.median, s.p99, s.worst,
                s.count);
}

// Converts a count of mixer frames to milliseconds at the engine's sample rate, so 512 frames
// gives 512000 / kSampleRate ms.
double framesToMs(double frames)
{
    return frames * 1000.0 / audio::kSampleRate;
}

// Returns the CPU time this process has used so far, user plus system; seconds and microseconds
// are summed separately and only then joined.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `action` (which plays) while another timer records each new placement of
// the tone voice. Every character, a space included, is one placement.
std::vector<audio::ToneVoice::Placement> recordPlacements(audio::AudioEngine& engine, const std::function<void()>& action)
{
    // The sampler fires only while the event loop runs, so `action` must process events while it
    // plays. Clicking Play does this, since the click returns only when the run is over.
    std::vector<audio::ToneVoice::Placement> placements;
    QTimer sampler;
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const auto p = audio::EngineProbe(engine).tonePlacement();
        // A placement is new only when its start differs from the last one kept. An empty
        // placement (end not after start) is skipped, which also covers the time before anything
        // has been placed.
        if (p.end > p.start && (placements.empty() || placements.back().start != p.start))
            placements.push_back(p);
    });
    sampler.start(5);
    action();
    sampler.stop();
    return placements;
}

void measureGaps(ui::FormMain& form, audio::AudioEngine& engine, int separation)
{
    // The word is 24 characters long, so the loop stops after exactly ten copies: 240 characters.
    const QString word = "PARIS CQ DE QX7RTV TEST ";
    QString text;
    while (text.size() < 240)
        text += word;
    form.SpinEditSpeed->setValue(45);
    form.SpinEditSeparation->setValue(separation);
    form.SpinEditRpt->setValue(1);
    form.RadioButtonRptTxt->setChecked(true);
    form.EditText->setText(text);

    const auto placements = recordPlacements(engine, [&] { form.BtnPlayText->click(); });
    const double unitMs = double(morse::UnitLength(45));
    std::vector<double> charToChar, beforeSpace, afterSpace;
    const QByteArray bytes = text.toUtf8();
    // Placement i is paired with byte i because each character, a space included, is one
    // placement. If fewer placements were caught than there are bytes, only the pairs that exist
    // are measured.
    const size_t n = std::min(placements.size(), size_t(bytes.size()));
    for (size_t i = 1; i < n; ++i) {
        // The gap runs from the end of one placement to the start of the next, in frames, and is
        // then turned into ms.
        const double gapMs = framesToMs(double(placements[i].start - placements[i - 1].end));
        // Each gap is filed by the characters around it. Before a space, the 5-unit wait is
        // subtracted. After a space, 7 units times the separation are subtracted, so Separation 0
        // subtracts nothing and Separation 1 subtracts 7 units. Any other gap stays as measured.
        if (bytes[qsizetype(i)] == ' ')
            beforeSpace.push_back(gapMs - 5 * unitMs);  // the 5-unit word-space wait
        else if (bytes[qsizetype(i - 1)] == ' ')
            afterSpace.push_back(gapMs - 7 * unitMs * separation);  // the word pause
        else
            charToChar.push_back(gapMs);
    }
    std::printf("45 WPM, Whole Text, Separation %d, %zu characters placed:\n", separation, placements.size());
    print("  excess over 2 units, between characters", bench::stats(charToChar));
    print("  excess over the 5-unit word-space wait", bench::stats(beforeSpace));
    print("  excess over the word pause, after a space", bench::stats(afterSpace));
}

void measureStopLatency(ui::FormMain& form, audio::AudioEngine& engine)
{
    // The tap runs outside this function's control flow and only writes; `lastSound` is atomic so
    // that the read below sees its last value. It holds the clock frame of the latest non-zero
    // left-channel sample.
    std::atomic<std::int64_t> lastSound{-1};
    audio::EngineProbe(engine).setOutputTap([&](const std::int16_t* stereo, int frames, std::int64_t first) {
        for (int i = 0; i < frames; ++i)
            if (stereo[2 * i] != 0)
                lastSound = first + i;
    });
    std::vector<double> latencies;
    for (int round = 0; round < 10; ++round) {
        form.SpinEditSpeed->setValue(5);
        form.EditText->setText("T");
        std::int64_t stopAt = 0;
        // The Stop click lands 250 to 403 ms into the 5 WPM "T", moving 17 ms a round so that it
        // falls at different points of the mixer block. It fires from inside the blocking Play
        // click.
        QTimer::singleShot(250 + 17 * round, [&] {
            stopAt = engine.now();
            form.btnStop->click();
        });
        form.BtnPlayText->click();
        QElapsedTimer settle;
        settle.start();
        // Waits for blocks already queued before the stop to pass through the tap.
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Latency is the last sound's frame minus the engine clock read at the click. A value
        // below zero means the sound had already ended before the click.
        latencies.push_back(framesToMs(double(lastSound - stopAt)));
    }
    audio::EngineProbe(engine).setOutputTap({});
    const Stats s = bench::stats(latencies);
    std::printf("Stop click to last non-silent sample: median %.2f ms, worst %.2f ms (one mixer block = %.2f ms)\n",
                s.median, s.worst, framesToMs(512));
}

void measureCpu(ui::FormMain& form, int seconds)
{
    form.SpinEditSpeed->setValue(45);
    form.SpinEditSeparation->setValue(1);
    form.SpinEditRpt->setValue(99);
    form.EditText->setText("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890");
    double cpuStart = 0;
    QElapsedTimer wall;
    QTimer::singleShot(seconds * 1000, [&] { form.btnStop->click(); });
    // CPU is read and the wall clock started one event ahead of Play (1 ms), so the baseline falls
    // just before playing starts.
    QTimer::singleShot(0, [&] {
        cpuStart = cpuSeconds();
        wall.start();
    });
    QTimer::singleShot(1, [&] { form.BtnPlayText->click(); });
    QElapsedTimer until;
    until.start();
    // Events keep running for 200 ms past the stop. The share is CPU seconds over all wall seconds
    // since the start: for example 2 s of CPU over 20.2 s gives about 9.9 %.
    while (until.elapsed() < seconds * 1000 + 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double used = cpuSeconds() - cpuStart;
    std::printf("CPU while playing at 45 WPM for %d s: %.2f %% of one core\n", seconds, 100.0 * used / (double(wall.elapsed()) / 1000.0));
}

}  // namespace

int main(int argc, char** argv)
{
    // Headless, and kept away from the user's own settings, which the start-up
    // would otherwise load (speed, volume, pitch) and a close would write.
    const auto home = bench::headlessEnvironment();
    QApplication app(argc, argv);
    audio::AudioEngine engine;
    engine.open(-1);
    ui::FormMain form(engine);
    form.show();
    QElapsedTimer settle;
    settle.start();
    // Gives the window's start-up half a second of events before anything is measured.
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    std::printf("Audio: driver %s, silent clock: %s\n", std::getenv("SDL_AUDIODRIVER"), audio::EngineProbe(engine).isSilentClock() ? "yes" : "no");
    // The same text is measured with Separation 0, then with Separation 1.
    measureGaps(form, engine, 0);
    measureGaps(form, engine, 1);
    measureStopLatency(form, engine);
    measureCpu(form, argc > 1 ? std::atoi(argv[1]) : 20);
    return 0;
}
