// The band's signal chain alone (not yet in the engine or the renderer): what
// ten faded stations, noise, static, the filter and the AGC cost, as a share
// of one core while playing in real time and as times faster than real time
// for a render. Each station sends its call and an exchange at 25-34 WPM,
// over and over, as contest callers do; "solid" keys them all down all the
// time (the worst case: no station is ever silent).
#include "band/BandChain.h"
#include "band/ChainLimits.h"
#include "morse/MorseTable.h"
#include "morse/StandardSynth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace ditmora;
using namespace ditmora::band;

namespace {

// A station's sending as key runs: the standard timing's tones on whole frames.
std::vector<KeyRun> sending(const std::string& text, double wpm)
{
    const morse::RenderedText keyed = morse::renderText(text, {wpm, wpm, morse::Spacing::Farnsworth}, {});
    std::vector<KeyRun> runs;
    std::int64_t at = 0;
    for (const morse::ToneSpan& tone : keyed.tones) {
        const auto start = static_cast<std::int64_t>(std::lround(tone.start));
        const auto end = static_cast<std::int64_t>(std::lround(tone.end));
        runs.push_back({false, start - at});
        runs.push_back({true, end - start});
        at = end;
    }
    runs.push_back({false, kRateHz});  // a second before it calls again
    return runs;
}

BandSettings everythingOn()
{
    BandSettings s;
    s.noise = true;
    s.snrDb = 6.0;
    s.fading = Fading::Disturbed;  // two paths each: the dearest profile
    s.crashes = true;
    s.staticDb = 0.0;
    s.staticRate = 4.0;
    s.qrmStations = 10;
    s.qrmLevelDb = 0.0;
    s.filter = true;
    s.bandwidthHz = 500.0;
    s.agc = true;
    return s;
}

struct Feed {
    std::vector<std::vector<KeyRun>> texts;
    std::vector<std::size_t> next;
    bool solid = false;

    void topUp(BandChain& chain)
    {
        for (int i = 0; i < chain.stations(); ++i) {
            KeyQueue& keys = chain.station(i).keys();
            if (solid) {
                while (keys.size() < 4)
                    keys.push(true, kRateHz);
                continue;
            }
            const auto& runs = texts[std::size_t(i)];
            std::size_t& n = next[std::size_t(i)];
            while (keys.size() < 64 && keys.push(runs[n]))
                n = (n + 1) % runs.size();
        }
    }
};

Feed feedFor(int stations, bool solid)
{
    Feed feed;
    feed.solid = solid;
    const char* calls[] = {"DL1ABC", "G4XYZ", "K1AR", "OH2BH", "JA1ZZZ", "VE3EJ", "ON4UN", "I2WIJ", "SP5ZZ", "UA3AB"};
    for (int i = 0; i < stations; ++i) {
        const std::string call = calls[i % 10];
        feed.texts.push_back(sending(call + " " + call + " 5NN " + std::to_string(100 + 37 * i) + " TU", 25.0 + i));
        feed.next.push_back(0);
    }
    return feed;
}

// One block through the chain on the mixer's stereo accumulator, as the
// engine and the renderer will call it. Args: block frames, solid keying.
void BM_BandEverythingOn(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    const bool solid = state.range(1) != 0;
    BandChain chain(everythingOn(), 600.0, 42);
    Feed feed = feedFor(chain.stations(), solid);
    // The wanted signal: a steady tone, as loud as the players make it (600 Hz
    // fits 4096 frames in whole periods but for a rounding).
    std::vector<std::int32_t> tone(2 * static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        tone[2 * std::size_t(i)] = tone[2 * std::size_t(i) + 1] =
            static_cast<std::int32_t>(32512.0 * std::sin(2.0 * 3.141592653589793 * 600.0 * i / kRate));
    std::vector<std::int32_t> block(tone.size());
    std::int64_t done = 0;
    for (auto _ : state) {
        feed.topUp(chain);
        std::copy(tone.begin(), tone.end(), block.begin());
        chain.process(block.data(), frames);
        benchmark::DoNotOptimize(block.data());
        done += frames;
    }
    // Audio seconds per CPU second.
    state.counters["x_real_time"] =
        benchmark::Counter(double(frames) / kRate * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(done);
}
BENCHMARK(BM_BandEverythingOn)->Args({512, 0})->Args({512, 1})->Args({4096, 0})->Args({4096, 1});

// Each piece alone, 4096-frame blocks: where the time goes.
void BM_BandPiece(benchmark::State& state)
{
    BandSettings s;
    switch (state.range(0)) {
    case 0: s.noise = true; break;
    case 1: s.crashes = true; s.staticRate = 4.0; break;
    case 2: s.filter = true; break;
    case 3: s.agc = true; break;
    case 4: s.fading = Fading::Disturbed; break;
    case 5: s.qrmStations = 1; s.fading = Fading::Disturbed; break;
    }
    const char* names[] = {"noise", "static", "filter", "agc", "wanted fading", "one faded station"};
    state.SetLabel(names[state.range(0)]);
    BandChain chain(s, 600.0, 42);
    Feed feed = feedFor(chain.stations(), true);
    std::vector<float> block(4096, 1000.0f);
    for (auto _ : state) {
        feed.topUp(chain);
        chain.process(block.data(), 4096);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(4096 * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_BandPiece)->DenseRange(0, 5);

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The figures for the README: five minutes of audio through the chain with
// everything on, timed on the process's CPU clock (a busy machine stretches
// the wall clock, not this).
void printSummary()
{
    constexpr double kAudioSeconds = 300.0;
    std::printf("\nThe band's chain alone, everything on (10 stations faded on two paths, noise,\n"
                "static, filter, AGC), %.0f s of audio:\n", kAudioSeconds);
    for (const int frames : {512, 4096}) {
        for (const bool solid : {false, true}) {
            BandChain chain(everythingOn(), 600.0, 42);
            Feed feed = feedFor(chain.stations(), solid);
            std::vector<std::int32_t> block(2 * static_cast<std::size_t>(frames));
            const auto blocks = static_cast<std::int64_t>(kAudioSeconds * kRate / frames);
            const double start = cpuSeconds();
            for (std::int64_t b = 0; b < blocks; ++b) {
                feed.topUp(chain);
                for (int i = 0; i < frames; ++i)
                    block[2 * std::size_t(i)] = block[2 * std::size_t(i) + 1] = (i & 64) ? 20000 : -20000;
                chain.process(block.data(), frames);
                benchmark::DoNotOptimize(block.data());
            }
            const double cpu = cpuSeconds() - start;
            const double audio = double(blocks * frames) / kRate;
            std::printf("  blocks of %4d frames, stations %-8s %6.0f times faster than real time, %.2f %% of one core\n",
                        frames, solid ? "solid:" : "sending:", audio / cpu, 100.0 * cpu / audio);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
