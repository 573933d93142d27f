// The start of an exercise after the output has rested, as heard through a sound
// server: 20 plays of "PARIS" at 18 WPM, each after the output has rested (and,
// with module-suspend-on-idle loaded, after the server has suspended its sink).
// A recording of the server's output (parec on the default monitor, at parec's
// own latency so that an idle sink behaves as it does without it) is cut into
// elements, counted against the elements the mixer produced, and checked
// against the pattern of "PARIS". First sound: from the click to the first
// element's first sample, by the recording and by the engine's reckoning.
//
// Run through a private PulseAudio server: scripts/bench-pulse.sh.
#include "BenchStats.h"
#include "BenchSupport.h"
#include "ServerRecording.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "player/StepScheduler.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

using namespace ditmora;
using bench::ServerRecording;
using bench::SteadyClock;
using bench::SteadyTime;

namespace {

constexpr int kWpm = 18;
constexpr int kPlays = 20;
constexpr int kThreshold = 2000;  // an element's mark begins at this level
constexpr int kQuietFrames = 100;  // silence that separates two elements
const char* const kText = "PARIS";
const std::string kPattern = ".--..-.-......";

void waitFor(int msLong)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msLong)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

using Element = bench::Mark;

std::vector<Element> elements(const std::vector<std::int16_t>& pcm)
{
    return bench::marksIn(pcm, kThreshold, kQuietFrames);
}

std::string pattern(const std::vector<Element>& els)
{
    const std::int64_t twoUnits = 2 * (1200 / kWpm) * audio::kSampleRate / 1000;
    std::string out;
    for (const auto& e : els)
        out += e.end - e.start > twoUnits ? '-' : '.';
    return out;
}

double ms(SteadyClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const auto home = bench::headlessEnvironment();
    QApplication app(argc, argv);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    ServerRecording server;
    const bool recording = driver && std::string(driver) == "pulseaudio" && server.start(0);
    if (!recording)
        std::printf("no recording of a sound server: run through scripts/bench-pulse.sh\n");
    const int plays = argc > 1 ? std::atoi(argv[1]) : kPlays;
    const int suspendWaitMs = argc > 2 ? std::atoi(argv[2]) : 0;

    audio::AudioEngine engine;
    engine.open(-1);
    ui::FormMain form(engine);
    form.show();
    bench::waitForStartup(form);
    form.SpinEditSpeed->setValue(kWpm);
    form.EditText->setText(kText);

    std::mutex mutex;
    std::vector<std::int16_t> mixed;  // what the mixer produced during a play
    bool tapping = false;
    std::int64_t mixedFirst = -1;  // the clock frame of mixed[0]
    audio::EngineProbe(engine).setOutputTap([&](const std::int16_t* stereo, int frames, std::int64_t first) {
        std::lock_guard lock(mutex);
        if (tapping && mixed.empty())
            mixedFirst = first;
        if (tapping)
            for (int i = 0; i < frames; ++i)
                mixed.push_back(stereo[2 * i]);
    });

    int placedTotal = 0, heardTotal = 0, wholePlays = 0;
    std::vector<double> firstByRecording, firstByEngine;
    for (int play = 0; play < plays; ++play) {
        QElapsedTimer wait;
        wait.start();
        while (!audio::EngineProbe(engine).resting() && wait.elapsed() < 30000)
            waitFor(50);
        if (!audio::EngineProbe(engine).resting()) {
            std::printf("the output did not rest\n");
            return 1;
        }
        waitFor(suspendWaitMs + 200 + 37 * (play % 7));
        {
            std::lock_guard lock(mutex);
            mixed.clear();
            tapping = true;
        }
        std::int64_t firstFrame = -1;
        form.steps->setObserver([&](std::int64_t frame) {
            if (firstFrame < 0)
                firstFrame = frame;
        });
        const std::size_t before = recording ? server.samples().size() : 0;
        const SteadyTime click = SteadyClock::now();
        form.BtnPlayText->click();  // returns when the run is over, as heard
        form.steps->setObserver({});
        const SteadyTime firstByClock = firstFrame >= 0 ? engine.heardTime(firstFrame) : SteadyTime{};
        waitFor(3000);  // the recording catches up (parec reads in large pieces)
        std::vector<Element> placed;
        std::int64_t lead = 0;  // from the character's first sample to its first mark
        {
            std::lock_guard lock(mutex);
            tapping = false;
            placed = elements(mixed);
            if (!placed.empty() && firstFrame >= 0)
                lead = mixedFirst + placed.front().start - firstFrame;
        }
        placedTotal += int(placed.size());
        if (firstFrame >= 0)
            firstByEngine.push_back(ms(firstByClock - click));
        if (!recording)
            continue;
        const auto all = server.samples();
        const std::vector<std::int16_t> after(all.begin() + std::ptrdiff_t(before), all.end());
        const auto heard = elements(after);
        heardTotal += int(heard.size());
        const std::string got = pattern(heard);
        wholePlays += got == kPattern ? 1 : 0;
        if (!heard.empty()) {
            // The character's first sample lies as far before its first mark as
            // in the mixer's own output.
            firstByRecording.push_back(ms(server.playedAt(std::int64_t(before) + heard.front().start - lead) - click));
        }
        if (got != kPattern)
            std::printf("  play %d: heard %s, placed %s\n", play + 1, got.c_str(), pattern(placed).c_str());
    }
    std::printf("%d plays of \"%s\" at %d WPM, each after the output rested%s:\n", plays, kText, kWpm,
                suspendWaitMs > 0 ? " and the sink was suspended" : "");
    std::printf("  elements produced by the mixer: %d (%d expected)\n", placedTotal, plays * int(kPattern.size()));
    if (recording) {
        std::printf("  elements heard in the recording: %d; plays heard whole and in order: %d of %d\n", heardTotal,
                    wholePlays, plays);
        const auto s = bench::stats(firstByRecording);
        std::printf("  click to the first character heard (recording): median %.0f ms, worst %.0f ms\n", s.median, s.worst);
    }
    const auto e = bench::stats(firstByEngine);
    std::printf("  click to the first character heard (engine's reckoning): median %.0f ms, worst %.0f ms\n", e.median,
                e.worst);
    audio::EngineProbe(engine).setOutputTap({});
    return 0;
}
