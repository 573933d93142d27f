// The character drill's reaction time: a key press injected at a known moment
// after each character, against the reaction time the drill reports. Through
// PulseAudio (scripts/bench-pulse.sh) the moment the character was really heard
// comes from a recording of the server's output (parec), so the figure includes
// the engine's idea of the output latency; on any other driver only the
// program's own path is measured.
//
//   bench_drill_reaction [classic]   (the standard timing by default)
#include "BenchStats.h"
#include "ServerRecording.h"
#include "audio/AudioEngine.h"
#include "practice/DrillWindow.h"
#include "stats/LearnerHistory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace ditmora;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCharacters = 40;
constexpr int kWpm = 20;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Ends of the sounds in a recording: the last loud sample before at least
// `gapFrames` of quiet.
std::vector<std::int64_t> soundEnds(const std::vector<std::int16_t>& samples, std::int64_t gapFrames)
{
    std::vector<std::int64_t> ends;
    std::int64_t lastLoud = -1;
    for (std::int64_t i = 0; i < std::int64_t(samples.size()); ++i) {
        if (std::abs(samples[std::size_t(i)]) > 1500) {
            if (lastLoud >= 0 && i - lastLoud > gapFrames)
                ends.push_back(lastLoud);
            lastLoud = i;
        }
    }
    if (lastLoud >= 0 && std::int64_t(samples.size()) - lastLoud > gapFrames)
        ends.push_back(lastLoud);
    return ends;
}

void waitFor(int msLong)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msLong)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Press {
    Clock::time_point injected;
    Clock::time_point claimedHeard;
    int reported = -1;
};

std::vector<Press> pressAfterEachSound(stats::DrillWindow& drill)
{
    std::mt19937 rng(5);
    std::vector<Press> presses;
    // The press is aimed at the engine's heard moment plus a delay. While an
    // output starts (the drill opens it in short blocks) that moment is the
    // latest the sound can come, so the aim is taken again every 0.1 s, and
    // once more just before the press, until it stands still (within a
    // millisecond). An aim for a character that has gone meanwhile (it timed
    // out) is dropped.
    int placedCount = 0;
    std::function<void(int, int)> aim = [&](int delay, int placedAt) {
        const Clock::time_point heard = drill.heardAt();
        const auto target = heard + std::chrono::milliseconds(delay);
        const int untilTarget = int(ms(target - Clock::now())) - 3;
        const QChar ch = drill.current();
        QTimer::singleShot(std::clamp(untilTarget, 0, 100), Qt::PreciseTimer, &drill,
                           [&, target, heard, ch, delay, placedAt, untilTarget] {
            if (placedAt != placedCount)
                return;
            if (untilTarget > 100 || std::abs(ms(drill.heardAt() - heard)) > 1.0) {
                aim(delay, placedAt);
                return;
            }
            while (Clock::now() < target) {
            }
            Press p;
            p.claimedHeard = heard;
            p.injected = Clock::now();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(drill.LabelDrillShow, &key);
            p.reported = drill.lastReactionMs();
            presses.push_back(p);
        });
    };
    QObject::connect(&drill, &stats::DrillWindow::characterPlaced, &drill, [&] {
        ++placedCount;
        aim(200 + int(rng() % 200), placedCount);
    });
    drill.start();
    QElapsedTimer limit;
    limit.start();
    while (int(presses.size()) < kCharacters && limit.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    drill.stop();
    waitFor(800);
    return presses;
}

// The true reaction: each press against the end of its sound as parec
// recorded it.
void compareWithRecording(const bench::ServerRecording& server, const std::vector<Press>& presses)
{
    const std::vector<std::int16_t> samples = server.samples();
    // Characters are far apart (the answer, then a pause): 150 ms of quiet ends one.
    const std::vector<std::int64_t> ends = soundEnds(samples, 22050 * 150 / 1000);
    // Each press belongs to the recorded sound that ended nearest to the moment
    // the engine said it would be heard (the characters lie 800 ms and more apart).
    std::vector<Clock::time_point> endTimes;
    for (std::int64_t end : ends)
        endTimes.push_back(server.timeOf(end + 1));
    std::vector<double> errors, latencyClaim;
    for (const Press& p : presses) {
        double best = 1e9;
        Clock::time_point heard{};
        for (Clock::time_point t : endTimes) {
            const double d = std::abs(ms(p.claimedHeard - t));
            if (d < best) {
                best = d;
                heard = t;
            }
        }
        if (best > 200)
            continue;  // not in the recording
        errors.push_back(std::abs(p.reported - ms(p.injected - heard)));
        latencyClaim.push_back(ms(p.claimedHeard - heard));
    }
    std::printf("  %zu of %zu characters found in the recording\n", errors.size(), presses.size());
    const bench::Stats e = bench::stats(errors);
    const bench::Stats c = bench::stats(latencyClaim);
    std::printf("  reported vs. true reaction (sound end as recorded by parec): median %.2f ms, p99 %.2f, worst %.2f ms\n",
                e.median, e.p99, e.worst);
    std::printf("  engine's heard moment minus the recorded end: median %.2f ms, worst %.2f ms\n", c.median, c.worst);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const std::string driver = std::getenv("SDL_AUDIODRIVER");
    audio::AudioEngine engine;
    engine.open(-1);
    bench::ServerRecording server;
    const bool recording = driver == "pulseaudio" && server.start();
    waitFor(500);

    stats::LearnerHistory history(folder.path() + "/history.sqlite");
    // The drill keys with the standard timing unless "classic" is asked for.
    const bool classic = argc > 1 && std::string(argv[1]) == "classic";
    stats::DrillWindow::Sound sound{kWpm, 600};
    sound.settingsFile = folder.path() + "/ditmora.ini";
    {
        QFile ini(sound.settingsFile);
        if (ini.open(QIODevice::WriteOnly))
            ini.write(classic ? "[Drill]\nTiming=classic\n" : "[Drill]\nTiming=standard\n");
    }
    stats::DrillWindow drill(engine, history, sound);
    drill.show();

    const std::vector<Press> presses = pressAfterEachSound(drill);
    std::printf("Character drill, %d characters at %d WPM, %s timing, key pressed 200-400 ms after the sound "
                "(driver %s)\n",
                int(presses.size()), kWpm, classic ? "classic" : "standard", driver.c_str());
    std::vector<double> own;
    for (const Press& p : presses)
        own.push_back(std::abs(p.reported - ms(p.injected - p.claimedHeard)));
    const bench::Stats o = bench::stats(own);
    std::printf("  reported vs. injected, from the engine's heard moment: median %.2f ms, p99 %.2f, worst %.2f ms\n",
                o.median, o.p99, o.worst);
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i] > 20.0)
            std::printf("    press %zu: reported %d ms, injected %.1f ms after the heard moment\n", i + 1,
                        presses[i].reported, ms(presses[i].injected - presses[i].claimedHeard));
    }
    if (!recording) {
        std::printf("  (no recording of a sound server: run through scripts/bench-pulse.sh for the full figure)\n");
        return 0;
    }
    compareWithRecording(server, presses);
    return 0;
}
