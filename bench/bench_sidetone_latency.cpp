// Key-to-sidetone latency: a Space key event sent into the sending window at a
// known moment, against the first non-zero sample of its tone. On any driver
// the engine's own output is watched through the mixer tap (the moment a block
// is mixed, plus the sample's place in it, is when the dummy driver takes it);
// through PulseAudio (scripts/bench-pulse.sh) the tone is also found in a
// recording of what the server played (parec), which adds the server's buffer.
#include "BenchStats.h"
#include "ServerRecording.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "audio/SidetoneVoice.h"
#include "keying/SendingText.h"
#include "practice/SendingWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstring>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>

using namespace ditmora;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void waitFor(int msLong)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msLong)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The first non-zero sample the mixer produced after each press.
struct TapWatch {
    std::mutex mutex;
    bool armed = false;
    std::optional<Clock::time_point> firstSoundAt;
    std::int64_t firstSoundFrame = -1;

    void onBlock(const std::int16_t* stereo, int frames, std::int64_t first)
    {
        const Clock::time_point mixed = Clock::now();
        std::lock_guard lock(mutex);

        if (!armed || firstSoundAt)
            return;
        for (int i = 0; i < frames; ++i) {
            if (stereo[2 * i] != 0) {
                firstSoundAt = mixed + std::chrono::nanoseconds(std::int64_t(i) * 1'000'000'000 / audio::kSampleRate);
                firstSoundFrame = first + i;
                return;
            }
        }
    }
};

// Starts of the sounds in a recording: the first loud sample after at least
// `gapFrames` of quiet.
std::vector<std::int64_t> soundStarts(const std::vector<std::int16_t>& samples, std::int64_t gapFrames)
{
    std::vector<std::int64_t> starts;
    std::int64_t lastLoud = -gapFrames - 1;
    for (std::int64_t i = 0; i < std::int64_t(samples.size()); ++i) {
        if (std::abs(samples[std::size_t(i)]) > 300) {
            if (i - lastLoud > gapFrames)
                starts.push_back(i);
            lastLoud = i;
        }
    }
    return starts;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const std::string driver = std::getenv("SDL_AUDIODRIVER");
    audio::AudioEngine engine;
    engine.open(-1);
    bench::ServerRecording server;
    const bool recording = driver == "pulseaudio" && server.start();
    TapWatch watch;
    audio::EngineProbe(engine).setOutputTap([&](const std::int16_t* s, int f, std::int64_t first) { watch.onBlock(s, f, first); });

    keying::SendingWindow::Environment env;
    env.engine = &engine;
    keying::SendingWindow window(env);
    window.ComboSource->setCurrentIndex(window.ComboSource->findData(int(keying::TextSource::Own)));
    window.EditOwnText->setText("eeeee");
    window.ComboKeyer->setCurrentIndex(window.ComboKeyer->findData(int(keying::KeyerMode::Straight)));
    window.show();
    window.activateWindow();
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        waitFor(20);
    window.BtnStart->click();
    waitFor(500);
    if (!window.running() || !window.isActiveWindow()) {
        std::printf("The sending window did not start (%s)\n", window.isActiveWindow() ? "active" : "not active");
        return 1;
    }

    const int block = audio::EngineProbe(engine).outputBlockFrames();
    std::mt19937 rng(3);
    std::vector<double> tapMs, frameMs;
    std::vector<Clock::time_point> injected;
    for (int i = 0; i < presses; ++i) {
        {
            std::lock_guard lock(watch.mutex);
            watch.armed = true;
            watch.firstSoundAt.reset();
        }
        // Each press starts a new run of keying (a pause of more than a quarter
        // second before it), at a random point of the mixer's block.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        const Clock::time_point at = Clock::now();
        const std::int64_t atFrame = engine.now();
        QCoreApplication::sendEvent(window.BtnStop, &down);
        injected.push_back(at);
        waitFor(40);
        QCoreApplication::sendEvent(window.BtnStop, &up);
        waitFor(280 + int(rng() % 40));
        std::lock_guard lock(watch.mutex);
        watch.armed = false;
        if (!watch.firstSoundAt)
            continue;
        tapMs.push_back(ms(*watch.firstSoundAt - at));
        frameMs.push_back(double(watch.firstSoundFrame - atFrame) * 1000.0 / audio::kSampleRate);
    }
    window.BtnStop->click();
    waitFor(300);
    audio::EngineProbe(engine).setOutputTap({});

    std::printf("Sidetone latency, %d key presses (driver %s, block %d frames = %.1f ms, load %s)\n", presses,
                driver.c_str(), block, block * 1000.0 / audio::kSampleRate,
                [] {
                    static char load[64] = "?";
                    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                        if (!std::fgets(load, sizeof load, f))
                            load[0] = 0;
                        std::fclose(f);
                        load[std::strcspn(load, " ")] = 0;
                    }
                    return load;
                }());
    const bench::Stats t = bench::stats(tapMs);
    const bench::Stats f = bench::stats(frameMs);
    std::printf("  key event to first tone sample out of the mixer: median %.2f ms, p99 %.2f, worst %.2f ms (%zu heard)\n",
                t.median, t.p99, t.worst, t.count);
    std::printf("  the same on the engine's clock (frames): median %.2f ms, p99 %.2f, worst %.2f ms\n", f.median, f.p99,
                f.worst);
    if (!recording) {
        if (driver == "pulseaudio")
            std::printf("  (parec could not record: run through scripts/bench-pulse.sh)\n");
        return 0;
    }
    const std::vector<std::int16_t> samples = server.samples();
    const std::vector<std::int64_t> starts = soundStarts(samples, 22050 / 10);
    std::vector<double> through;
    std::size_t next = 0;
    for (const Clock::time_point at : injected) {
        while (next < starts.size() && server.playedAt(starts[next]) < at)
            ++next;
        if (next == starts.size())
            break;
        const double d = ms(server.playedAt(starts[next]) - at);
        if (d < 250)
            through.push_back(d);
    }
    const bench::Stats p = bench::stats(through);
    std::printf("  key event to the tone as PulseAudio played it (parec): median %.2f ms, p99 %.2f, worst %.2f ms "
                "(%zu of %zu found)\n",
                p.median, p.p99, p.worst, p.count, injected.size());
    return 0;
}
