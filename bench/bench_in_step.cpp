// Sound and display in step, as the listener hears and sees them:
//  1. the interval error of a recorded run ("PARIS", Repeat 20, 45 WPM,
//     Separation 1) against an exact rendering of the player's timeline: every
//     mark-to-mark interval of the engine's output, captured sample by sample
//     from the mixer, and, with PulseAudio, of a recording of the server's output
//     (parec on the default sink's monitor);
//  2. the display-to-sound offset: when each display step was shown against when
//     its sample was heard (by the engine's own reckoning, and by the recording);
//  3. the first-character latency after the output has rested: from the click to
//     the character's first sample heard.
//
// Run with QT_QPA_PLATFORM=offscreen and SDL_AUDIODRIVER=dummy, or through a
// PulseAudio server with SDL_AUDIODRIVER=pulseaudio (scripts/bench-pulse.sh
// starts a private one with a null sink, idle and with three busy processes).
//
//   bench_in_step [ROUNDS [BLOCK [PAREC_MS]]]
// ROUNDS of part 3 (5); BLOCK: the output's block in frames, the played
// exercises' 2048 by default, or a live use's (at most 512); PAREC_MS: the
// latency parec asks of the server (2 ms keeps the sink at low latency, as a
// sound card is; 0 leaves the sink at the latency the program's stream asks).
#include "BenchSupport.h"
#include "BenchStats.h"
#include "ServerRecording.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "audio/ToneTrack.h"
#include "audio/VolumeLevel.h"
#include "common/Random.h"
#include "morse/MorseTable.h"
#include "morse/Timing.h"
#include "morse/ToneSynth.h"
#include "player/StepScheduler.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ditmora;
using SteadyClock = std::chrono::steady_clock;
using SteadyTime = SteadyClock::time_point;

using ditmora::bench::ServerRecording;
using ditmora::bench::Stats;
using ditmora::bench::ServerRecording;

namespace {

constexpr int kWpm = 45;
constexpr int kRepeat = 20;
constexpr int kRate = audio::kSampleRate;
// A mark begins where the signal first reaches this level after at least
// kQuietFrames below it: the same point of the same attack ramp for every
// element, so intervals compare exactly.
constexpr int kThreshold = 2000;
constexpr int kQuietFrames = 100;

double ms(double frames)
{
    return frames * 1000.0 / kRate;
}

double ms(SteadyClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void print(const char* what, const Stats& s)
{
    std::printf("  %-52s median %7.3f ms  p99 %7.3f ms  worst %7.3f ms  (%zu)\n", what, s.median, s.p99, s.worst,
                s.count);
}

std::vector<std::int64_t> markOnsets(const std::vector<std::int16_t>& pcm)
{
    std::vector<std::int64_t> onsets;
    std::int64_t quiet = kQuietFrames;
    for (size_t i = 0; i < pcm.size(); ++i) {
        if (std::abs(int(pcm[i])) >= kThreshold) {
            if (quiet >= kQuietFrames)
                onsets.push_back(std::int64_t(i));
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

// The player's timeline for a typed text in Whole Text mode, rendered exactly:
// each character's buffer as synthesised, the pause and the item gap as silence
// of their exact length, at the mixer's gain for the default volume.
std::vector<std::int16_t> exactRendering(const std::string& item, int repeat, int separation)
{
    const std::int64_t unit = morse::UnitLength(kWpm);
    const auto silence = [](std::int64_t msLong) { return std::size_t(msLong * kRate / 1000); };
    const std::uint16_t gain = audio::leftLevel(audio::VolumeLevelForPosition(7));
    std::vector<std::int16_t> out;
    Random rng;
    for (int r = 0; r < repeat; ++r) {
        for (char c : item) {
            morse::ToneRequest request;
            request.unit = unit;
            request.word = morse::morseWord(c);
            for (std::uint8_t s : morse::GenerateToneSamples(request, rng).samples)
                out.push_back(std::int16_t(std::int64_t(audio::toneSampleToPcm(s)) * gain / 65535));
        }
        out.insert(out.end(), silence(unit * 7 * separation), 0);  // the pause after the item
        out.insert(out.end(), silence(5 * unit), 0);                // the gap between repetitions
    }
    return out;
}

// Every frame the mixer produces, by its frame number.
class TapCapture {
public:
    explicit TapCapture(audio::AudioEngine& engine) : engine_(engine)
    {
        audio::EngineProbe(engine_).setOutputTap([this](const std::int16_t* stereo, int frames, std::int64_t first) {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < frames; ++i)
                frames_[first + i] = stereo[2 * i];
        });
    }
    ~TapCapture() { audio::EngineProbe(engine_).setOutputTap({}); }

    // Frames from `from` on, as one stream (a frame never mixed counts as silence).
    std::vector<std::int16_t> from(std::int64_t first, std::int64_t* start) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::int16_t> out;
        auto it = frames_.lower_bound(first);
        if (it == frames_.end())
            return out;
        *start = it->first;
        const std::int64_t last = frames_.rbegin()->first;
        out.assign(std::size_t(last - it->first + 1), 0);
        for (; it != frames_.end(); ++it)
            out[std::size_t(it->first - *start)] = it->second;
        return out;
    }

private:
    audio::AudioEngine& engine_;
    mutable std::mutex mutex_;
    std::map<std::int64_t, std::int16_t> frames_;
};

void waitFor(int msLong)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msLong)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Interval errors of the first `count` marks of `onsets` against the exact ones.
std::vector<double> intervalErrors(const std::vector<std::int64_t>& onsets, const std::vector<std::int64_t>& exact)
{
    std::vector<double> errors;
    for (size_t i = 1; i < std::min(onsets.size(), exact.size()); ++i)
        errors.push_back(std::abs(ms(double((onsets[i] - onsets[i - 1]) - (exact[i] - exact[i - 1])))));
    return errors;
}

// The median distance between matching marks of two streams: where frame 0 of
// the first lies in the second.
std::int64_t alignment(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b)
{
    std::vector<std::int64_t> d;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        d.push_back(b[i] - a[i]);
    std::sort(d.begin(), d.end());
    return d.empty() ? 0 : d[d.size() / 2];
}

struct StepRun {
    std::int64_t frame;
    SteadyTime ranAt;
    SteadyTime heardByEngine;
};

// 3: the first character after a rest: from the click to its first sample heard.
void firstAfterRest(ui::FormMain& form, audio::AudioEngine& engine, TapCapture& tap, ServerRecording& server,
                    bool recording, int rounds, const std::vector<std::int64_t>& exact)
{
    form.ChkDitDah->setChecked(false);
    form.SpinEditRpt->setValue(1);
    form.EditText->setText("E");
    std::vector<double> toStart, toStartServer;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer wait;
        wait.start();
        while (!audio::EngineProbe(engine).resting() && wait.elapsed() < 20000)
            waitFor(50);
        if (!audio::EngineProbe(engine).resting()) {
            std::printf("the output did not rest\n");
            break;
        }
        waitFor(300 + 37 * round);
        const std::size_t before = recording ? server.samples().size() : 0;
        const std::int64_t clickFrame = engine.now();
        const SteadyTime click = SteadyClock::now();
        form.BtnPlayText->click();
        waitFor(500);
        // The character begins one unit of silence (and the attack up to the
        // mark level) before its first mark: as far as in the exact rendering.
        const std::int64_t lead = exact.empty() ? 0 : exact[0];
        std::int64_t first = 0;
        const auto mixed = markOnsets(tap.from(clickFrame, &first));
        if (!mixed.empty())
            toStart.push_back(ms(engine.heardTime(first + mixed[0] - lead) - click));
        if (recording) {
            const std::vector<std::int16_t> all = server.samples();
            std::vector<std::int16_t> after(all.begin() + std::ptrdiff_t(before), all.end());
            const auto onsets = markOnsets(after);
            if (!onsets.empty())
                toStartServer.push_back(ms(server.timeOf(std::int64_t(before) + onsets[0] - lead) - click));
        }
    }
    std::printf(" first character after the output rested (%d rounds), click to its first sample heard:\n", rounds);
    print("  by the engine's heard time", bench::stats(toStart));
    if (recording)
        print("  by the recording", bench::stats(toStartServer));
}

}  // namespace

int main(int argc, char** argv)
{
    // Headless, and kept away from the user's own settings, which the start-up
    // would otherwise load (speed, volume, pitch) and a close would write.
    const auto home = bench::headlessEnvironment();
    const std::string driver = std::getenv("SDL_AUDIODRIVER");
    QApplication app(argc, argv);
    // The recorder starts first: a low-latency client keeps the server's sink
    // running as a sound card does. (An idle null sink runs at its largest
    // latency and starts pulling a new stream only after up to two seconds.)
    ServerRecording server;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int block = argc > 2 ? std::atoi(argv[2]) : audio::kPlayBlockFrames;
    const int parecMs = argc > 3 ? std::atoi(argv[3]) : 2;
    const bool recording = driver == "pulseaudio" && server.start(parecMs);
    if (driver == "pulseaudio" && !recording)
        std::printf("parec could not be started: no recording of the server's output\n");
    waitFor(300);

    audio::AudioEngine engine;
    engine.open(-1);
    ui::FormMain form(engine);
    form.show();
    std::unique_ptr<audio::AudioEngine::LiveUse> live;
    if (block > 0 && block <= audio::kBlockFrames)
        live = engine.beginLiveUse(block);
    // A newly opened stream may take a while before the server pulls it.
    waitFor(2500);
    std::printf("Audio: driver %s, output open: %s, blocks of %d frames, parec latency %d ms\n", driver.c_str(),
                engine.lastError().empty() ? "yes" : "no", audio::EngineProbe(engine).outputBlockFrames(), parecMs);

    // --- 1 and 2: a recorded run -------------------------------------------------
    TapCapture tap(engine);
    std::vector<StepRun> steps;
    form.steps->setObserver([&](std::int64_t frame) {
        steps.push_back({frame, SteadyClock::now(), engine.heardTime(frame)});
    });
    form.SpinEditSpeed->setValue(kWpm);
    form.SpinEditSeparation->setValue(1);
    form.SpinEditRpt->setValue(kRepeat);
    form.RadioButtonRptTxt->setChecked(true);
    form.ChkDitDah->setChecked(true);
    form.EditText->setText("PARIS");
    const std::int64_t runStart = engine.now();
    const std::size_t recordedBefore = recording ? server.samples().size() : 0;
    form.BtnPlayText->click();
    form.steps->setObserver({});
    waitFor(500);

    const std::vector<std::int64_t> exact = markOnsets(exactRendering("PARIS", kRepeat, 1));
    std::int64_t tapStart = 0;
    const std::vector<std::int64_t> heard = markOnsets(tap.from(runStart, &tapStart));
    std::printf("\"PARIS\" x %d at %d WPM, Separation 1: %zu marks in the exact timeline\n", kRepeat, kWpm,
                exact.size());
    std::printf(" interval error against the exact timeline:\n");
    std::printf("  mixer output, sample by sample: %zu marks\n", heard.size());
    if (std::getenv("DITMORA_BENCH_DEBUG")) {
        for (size_t i = 1; i < std::min(heard.size(), exact.size()); ++i) {
            const std::int64_t d = (heard[i] - heard[i - 1]) - (exact[i] - exact[i - 1]);
            if (d != 0)
                std::printf("   mark %zu: heard at %lld, interval off by %lld frames\n", i, (long long)(heard[i] + tapStart), (long long)d);
        }
        std::printf("   first heard %lld exact %lld\n", (long long)(heard.empty() ? -1 : heard[0]), (long long)exact[0]);
    }
    print("  |error|, mixer output", bench::stats(intervalErrors(heard, exact)));

    std::vector<std::int64_t> played;
    std::int64_t tapToServer = 0;
    if (recording) {
        std::vector<std::int16_t> all = server.samples();
        std::vector<std::int16_t> run(all.begin() + std::ptrdiff_t(std::min(recordedBefore, all.size())), all.end());
        played = markOnsets(run);
        for (auto& p : played)
            p += std::int64_t(recordedBefore);
        std::printf("  server output (parec): %zu marks\n", played.size());
        print("  |error|, recorded from the server", bench::stats(intervalErrors(played, exact)));
        std::vector<std::int64_t> heardAbs = heard;
        for (auto& h : heardAbs)
            h += tapStart;
        tapToServer = alignment(heardAbs, played);
    }

    std::vector<double> byEngine, byEngineAbs, byServer, byServerAbs;
    for (const StepRun& s : steps) {
        const double e = ms(s.ranAt - s.heardByEngine);
        byEngine.push_back(e);
        byEngineAbs.push_back(std::abs(e));
        if (recording) {
            const double r = ms(s.ranAt - server.timeOf(s.frame + tapToServer));
            byServer.push_back(r);
            byServerAbs.push_back(std::abs(r));
        }
    }
    std::printf(" display-to-sound offset, %zu display steps (positive: shown after its sample is heard):\n",
                steps.size());
    print("  signed, against the engine's heard time", bench::stats(byEngine));
    print("  |offset|, against the engine's heard time", bench::stats(byEngineAbs));
    if (recording) {
        print("  signed, against the recording", bench::stats(byServer));
        print("  |offset|, against the recording", bench::stats(byServerAbs));
    }

    // --- 3: the first character after a rest ---------------------------------------
    firstAfterRest(form, engine, tap, server, recording, rounds, exact);
    return 0;
}
