// Spoken names through the real window, the real espeak-ng engine and the mixer:
// how soon a name is heard after it is asked for, how soon the next character
// follows a name, and whether a long run of names leaks memory or threads.
//
// Run with QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy (make bench does).
// Arguments: the number of names for the endurance run (default 1000), and
// "full" to let every one of them be heard to its end (about 0.5 s each)
// instead of retiring each once its first sample has sounded.
#include "BenchSupport.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/SpeechVoice.h"
#include "morse/Timing.h"
#include "player/CharPlayer.h"
#include "player/Vocabulary.h"
#include "speech/Speech.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

using namespace ditmora;

namespace {

double framesToMs(double frames)
{
    return frames * 1000.0 / audio::kSampleRate;
}

void idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Lets the mixer run until `frame` has been produced (or 2 s on a stalled machine).
void mixUntil(audio::AudioEngine& engine, std::int64_t frame)
{
    QElapsedTimer t;
    t.start();
    while (engine.now() < frame + 2 * audio::kSampleRate / 10 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Every frame the mixer produced that was not silent, on the mixer's clock.
class SoundLog {
public:
    explicit SoundLog(audio::AudioEngine& engine) : engine_(engine)
    {
        audio::EngineProbe(engine_).setOutputTap([this](const std::int16_t* stereo, int frames, std::int64_t first) {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < frames; ++i)
                if (stereo[2 * i] != 0)
                    frames_.push_back(first + i);
        });
    }
    ~SoundLog() { audio::EngineProbe(engine_).setOutputTap({}); }

    void clear()
    {
        std::lock_guard lock(mutex_);
        frames_.clear();
    }
    // The first sounding frame at or after `from` (-1: none).
    std::int64_t firstFrom(std::int64_t from) const
    {
        std::lock_guard lock(mutex_);
        const auto it = std::lower_bound(frames_.begin(), frames_.end(), from);
        return it == frames_.end() ? -1 : *it;
    }
    // The last sounding frame before `before` (-1: none).
    std::int64_t lastBefore(std::int64_t before) const
    {
        std::lock_guard lock(mutex_);
        const auto it = std::lower_bound(frames_.begin(), frames_.end(), before);
        return it == frames_.begin() ? -1 : *(it - 1);
    }

private:
    audio::AudioEngine& engine_;
    mutable std::mutex mutex_;
    std::vector<std::int64_t> frames_;
};

void printStats(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%-58s median %6.2f ms   worst %6.2f ms   (%zu)\n", what, v[v.size() / 2], v.back(), v.size());
}

void measureFirstSound(ui::FormMain& form, audio::AudioEngine& engine)
{
    SoundLog log(engine);
    std::vector<double> latencies;
    form.StopRequested = false;
    for (int i = 0; i < 20; ++i) {
        log.clear();
        const std::int64_t asked = engine.now();
        form.speech->SpeakText("alpha");
        // Heard to its end, so that the next round starts in silence.
        mixUntil(engine, audio::EngineProbe(engine).speechPlacement().end);
        latencies.push_back(framesToMs(double(log.firstFrom(asked) - asked)));
    }
    printStats("SpeakText(\"alpha\") to its first audible sample", latencies);
}

// What the player does in Each Char mode: the name, then the character.
void measureHandOver(ui::FormMain& form, audio::AudioEngine& engine)
{
    SoundLog log(engine);
    const std::int64_t unit = morse::UnitLength(45);
    std::vector<double> placed, heard, beyondSilence;
    form.StopRequested = false;
    for (int i = 0; i < 20; ++i) {
        log.clear();
        form.speech->SpeakText("echo");
        const std::int64_t speechEnd = audio::EngineProbe(engine).speechPlacement().end;
        form.charPlayer->PlayMorseChar('E', unit);
        const std::int64_t toneStart = audio::EngineProbe(engine).tonePlacement().start;
        mixUntil(engine, audio::EngineProbe(engine).tonePlacement().end);
        const double gapMs = framesToMs(double(log.firstFrom(toneStart) - log.lastBefore(toneStart) - 1));
        placed.push_back(framesToMs(double(toneStart - speechEnd)));
        heard.push_back(gapMs);
        beyondSilence.push_back(gapMs - double(unit));
    }
    printStats("end of the speech to the start of the next tone (placed)", placed);
    printStats("last speech sample to the next tone's first sample", heard);
    printStats("  the same beyond the tone's leading unit of silence", beyondSilence);
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

int threadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::atoi(line.c_str() + 8);
    return -1;
}

void measureEndurance(ui::FormMain& form, audio::AudioEngine& engine, int count, bool full)
{
    const int threadsBefore = threadCount();
    long rssAt100 = 0, rssMax = 0;
    std::string steps;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        const std::string_view name = player::SpokenNames[std::size_t(i) % player::SpokenNames.size()];
        // With a stop requested the wait ends at once and the name sounds on;
        // the next request retires it.
        form.StopRequested = !full;
        form.speech->SpeakText(QString::fromUtf8(name.data(), qsizetype(name.size())));
        if (!full) {
            while (audio::EngineProbe(engine).speechPlacement().start > engine.now() || audio::EngineProbe(engine).speechPlacement().end == 0) {
                if (!engine.speech().sounding())
                    break;  // a name with nothing to say
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            }
        }
        QCoreApplication::processEvents();
        if (i + 1 == std::min(100, count))
            rssAt100 = residentKiB();
        if (i >= 100)
            rssMax = std::max(rssMax, residentKiB());
        if ((i + 1) % 100 == 0)
            steps += " " + std::to_string(residentKiB());
    }
    form.StopRequested = false;
    form.speech->SpeakText("");  // retires the last one
    idle(300);
    std::printf("%d names (%s) in %.1f s: resident %ld KiB after 100, at most %ld KiB after that, %ld KiB at the "
                "end; threads %d before, %d after\n",
                count, full ? "each heard to its end" : "each retired once heard", double(wall.elapsed()) / 1000.0,
                rssAt100, rssMax, residentKiB(), threadsBefore, threadCount());
    std::printf("  resident KiB after every 100 names:%s\n", steps.c_str());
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
    idle(500);
    if (!form.speech->available()) {
        std::printf("No speech engine here (espeak-ng voice data missing): nothing to measure.\n");
        return 0;
    }
    std::printf("Audio: driver %s, silent clock: %s\n", std::getenv("SDL_AUDIODRIVER"), audio::EngineProbe(engine).isSilentClock() ? "yes" : "no");
    measureFirstSound(form, engine);
    measureHandOver(form, engine);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    measureEndurance(form, engine, count, argc > 2 && std::strcmp(argv[2], "full") == 0);
    return 0;
}
