// Standard keying: how exact the timing is on the synthesised samples and through
// the mixer, how the edges rise, and what a course session costs to make.
//
// Everything is measured on the 16-bit samples themselves: the envelope of each
// sample is its value over the sine's value at that sample (only where the sine is
// far from zero), and the 50 % points are read by interpolation between them.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "common/Random.h"
#include "course/GroupGenerator.h"
#include "course/KochOrder.h"
#include "morse/StandardSynth.h"
#include "morse/Timing.h"
#include "morse/ToneSynth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace ditmora;
using namespace ditmora::morse;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 22050;
constexpr int kPitch = 600;

struct Edges {
    std::vector<double> rises;
    std::vector<double> falls;
};

// 50 % crossings of the envelope of a 600 Hz tone in `samples` (sample `first`
// at absolute index `origin`, which fixes the sine's phase).
Edges measureEdges(const std::int16_t* samples, std::size_t count, std::int64_t origin, double peak)
{
    Edges e;
    double lastT = -1.0, lastEnv = 0.0;
    bool on = false;
    std::int64_t silentRun = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t n = origin + static_cast<std::int64_t>(i);
        const double s = std::sin(2.0 * std::numbers::pi * double((kPitch * (n % kRate)) % kRate) / kRate);
        const double v = samples[i];
        if (v == 0.0)
            ++silentRun;
        else
            silentRun = 0;
        if (std::abs(s) < 0.5) {
            // Where the sine is near zero the envelope cannot be read; a long run of
            // zeros is silence all the same.
            if (silentRun > 40 && on) {
                on = false;
            }
            continue;
        }
        const double env = v / (peak * s);
        if (lastT >= 0.0) {
            if (lastEnv < 0.5 && env >= 0.5)
                e.rises.push_back(lastT + (0.5 - lastEnv) / (env - lastEnv) * (double(i) - lastT));
            else if (lastEnv >= 0.5 && env < 0.5)
                e.falls.push_back(lastT + (lastEnv - 0.5) / (lastEnv - env) * (double(i) - lastT));
        }
        lastT = double(i);
        lastEnv = env;
    }
    return e;
}

std::string parisWords(int words)
{
    std::string text;
    for (int i = 0; i < words; ++i)
        text += "PARIS ";
    return text + "P";  // the start of the next word closes the last one
}

struct Worst {
    double elementSamples = 0.0;  // worst |measured - nominal| of any tone or gap
    double speedPercent = 0.0;    // worst effective-speed error
};

Worst measureText(const RenderedText& r, StandardSpeed speed, int words, const std::vector<double>* rises = nullptr,
                  const std::vector<double>* falls = nullptr)
{
    Worst w;
    const StandardLengths l = standardLengths(speed);
    const double unit = l.unit * kRate;
    std::vector<double> measuredRises, measuredFalls;
    if (!rises) {
        const Edges e = measureEdges(r.samples.data(), r.samples.size(), 0, 127 * 256);
        measuredRises = e.rises;
        measuredFalls = e.falls;
        rises = &measuredRises;
        falls = &measuredFalls;
    }
    if (rises->size() != r.tones.size() || falls->size() != r.tones.size()) {
        std::printf("    edge count %zu/%zu, tones %zu: MEASUREMENT FAILED\n", rises->size(), falls->size(),
                    r.tones.size());
        w.elementSamples = 1e9;
        return w;
    }
    for (std::size_t i = 0; i < rises->size(); ++i) {
        const double len = (*falls)[i] - (*rises)[i];
        const double nominal = (r.tones[i].end - r.tones[i].start) > 2 * unit ? 3 * unit : unit;
        w.elementSamples = std::max(w.elementSamples, std::abs(len - nominal));
        if (i > 0) {
            const double gap = (*rises)[i] - (*falls)[i - 1];
            double best = unit;
            for (const double g : {l.characterGap * kRate, l.wordGap * kRate})
                if (std::abs(gap - g) < std::abs(gap - best))
                    best = g;
            w.elementSamples = std::max(w.elementSamples, std::abs(gap - best));
        }
    }
    // PARIS has 14 tones; the first tone of word `words` + 1 closes the count.
    const double seconds = ((*rises)[std::size_t(14 * words)] - (*rises)[0]) / kRate;
    const double wpm = words * 60.0 / seconds;
    w.speedPercent = std::abs(wpm - speed.effectiveWpm) / speed.effectiveWpm * 100.0;
    return w;
}

void timingTable()
{
    std::printf("Timing exactness: 100 PARIS rendered, every tone and gap measured at its 50 %% points\n");
    std::printf("  %-10s %5s %5s  %16s  %14s\n", "spacing", "c", "s", "worst |err| smp", "speed err %");
    double worstAll = 0.0, worstSpeed = 0.0;
    for (const Spacing spacing : {Spacing::Farnsworth, Spacing::Wordsworth}) {
        for (const double c : {5.0, 13.0, 20.0, 25.0, 35.0, 45.0, 60.0}) {
            for (const double s : std::set<double>{5.0, 10.0, 15.0, 20.0, c}) {
                if (s > c)
                    continue;
                const StandardSpeed speed{c, s, spacing};
                const RenderedText r = renderText(parisWords(100), speed, {kPitch, 5.0, kRate});
                const Worst w = measureText(r, speed, 100);
                worstAll = std::max(worstAll, w.elementSamples);
                worstSpeed = std::max(worstSpeed, w.speedPercent);
                std::printf("  %-10s %5.0f %5.0f  %16.3f  %14.5f\n",
                            spacing == Spacing::Farnsworth ? "Farnsworth" : "Wordsworth", c, s, w.elementSamples,
                            w.speedPercent);
            }
        }
    }
    std::printf("  worst element/gap error %.3f samples (limit 1), worst speed error %.5f %% (limit 0.1)\n",
                worstAll, worstSpeed);
}

void riseTable()
{
    std::printf("\nRise time: one 200 ms tone, envelope read from the samples\n");
    std::printf("  %8s  %14s  %16s  %12s\n", "set ms", "0-100 % ms", "10-90 % ms", "0.59 x set");
    for (const double rise : {1.0, 2.0, 5.0, 10.0, 15.0}) {
        StandardSynth synth({kPitch, rise, kRate});
        const ToneSpan tone{2000.25, 2000.25 + 0.2 * kRate};
        std::vector<std::int16_t> out(8000);
        synth.render({tone}, 0, std::int64_t(out.size()), out.data());
        // Envelope points where the sine allows reading it.
        std::vector<std::pair<double, double>> env;
        for (std::size_t i = 0; i < 3000; ++i) {
            const double s =
                std::sin(2.0 * std::numbers::pi * double((kPitch * std::int64_t(i)) % kRate) / kRate);
            if (std::abs(s) >= 0.5)
                env.emplace_back(double(i), out[i] / (127.0 * 256 * s));
        }
        auto crossing = [&](double level) {
            for (std::size_t k = 1; k < env.size(); ++k)
                if (env[k - 1].second < level && env[k].second >= level)
                    return env[k - 1].first + (level - env[k - 1].second) / (env[k].second - env[k - 1].second) *
                                                  (env[k].first - env[k - 1].first);
            return -1.0;
        };
        // Silence to full level: the first sample the edge lifts above zero to the
        // first at full level, on the envelope the samples are made from (the
        // samples' own first non-zero values depend on where the sine crosses).
        std::int64_t firstSound = -1, fullFrom = -1;
        for (std::int64_t i = 0; i < 3000; ++i) {
            const double level = synth.envelope(tone, double(i));
            if (firstSound < 0 && level > 0.0)
                firstSound = i;
            if (fullFrom < 0 && level >= 1.0)
                fullFrom = i;
        }
        const double zeroToFull = double(fullFrom - firstSound) * 1000.0 / kRate;
        const double tenNinety = (crossing(0.9) - crossing(0.1)) * 1000.0 / kRate;
        std::printf("  %8.1f  %14.3f  %16.3f  %12.3f\n", rise, zeroToFull, tenNinety, 0.5903 * rise);
    }
}

void mixerTap()
{
    std::printf("\nThrough the mixer (SDL dummy driver, real time): 10 PARIS at 35/20 WPM Farnsworth and\n"
                "Wordsworth, placed piece by piece a look-ahead ahead, measured on the tap\n");
    for (const Spacing spacing : {Spacing::Farnsworth, Spacing::Wordsworth}) {
        audio::AudioEngine engine;
        engine.open(-1);
        engine.setMasterGain(65535, 65535);
        std::mutex mutex;
        std::vector<std::pair<std::int64_t, std::int16_t>> heard;
        audio::EngineProbe(engine).setOutputTap([&](const std::int16_t* stereo, int frames, std::int64_t first) {
            std::lock_guard lock(mutex);
            for (int i = 0; i < frames; ++i)
                heard.emplace_back(first + i, stereo[2 * i]);
        });
        const StandardSpeed speed{35, 20, spacing};
        const std::string text = parisWords(10);
        StandardKeyer keyer(speed, {kPitch, 5.0, kRate});
        // Where each piece went on the clock, and where it belongs in the keying.
        struct Placed {
            std::int64_t frame, index, length;
        };
        std::vector<Placed> placed;
        for (const char ch : text) {
            if (ch == ' ') {
                keyer.wordSpace();
                continue;
            }
            KeyedPiece piece = keyer.character(morseWord(ch));
            while (engine.tone().busy())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const std::int64_t length = std::int64_t(piece.samples.size());
            const auto where = engine.tone().runPcm(std::move(piece.samples));
            placed.push_back({where.start, piece.first, length});
        }
        const std::int64_t end = engine.timelineEnd();
        while (engine.heardFrame() < end + 4096)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        audio::EngineProbe(engine).setOutputTap({});
        // A piece not placed right where the one before ended would change a gap.
        int misplaced = 0;
        std::int64_t worstShift = 0;
        for (std::size_t i = 1; i < placed.size(); ++i) {
            // Each piece against the one before: a late placement shows once.
            const std::int64_t shift =
                (placed[i].frame - placed[i - 1].frame) - (placed[i].index - placed[i - 1].index);
            misplaced += shift != 0;
            worstShift = std::max(worstShift, std::abs(shift));
        }
        std::map<std::int64_t, std::int16_t> byFrame(heard.begin(), heard.end());
        std::vector<std::int16_t> samples(std::size_t(keyer.emitted()), 0);
        for (const Placed& p : placed)
            for (std::int64_t i = 0; i < p.length; ++i) {
                const auto it = byFrame.find(p.frame + i);
                if (it != byFrame.end())
                    samples[std::size_t(p.index + i)] = it->second;
            }
        std::printf("  %-10s pieces placed off their frame: %d of %zu (worst by %lld samples)\n",
                    spacing == Spacing::Farnsworth ? "Farnsworth" : "Wordsworth", misplaced, placed.size(),
                    static_cast<long long>(worstShift));
        const Edges e = measureEdges(samples.data(), samples.size(), 0, 127 * 256);
        const RenderedText r = renderText(text, speed, {kPitch, 5.0, kRate});
        const Worst w = measureText(r, speed, 10, &e.rises, &e.falls);
        std::printf("  %-10s worst element/gap error %.3f samples, speed error %.5f %%\n",
                    spacing == Spacing::Farnsworth ? "Farnsworth" : "Wordsworth", w.elementSamples, w.speedPercent);
    }
}

void sessionCost()
{
    std::printf("\nA 10-minute session (lesson 40, random groups, 20/20 and 60/60 WPM)\n");
    for (const double wpm : {20.0, 60.0}) {
        const course::KochOrder koch = course::builtInOrder(course::OrderKind::Lcwo);
        const StandardSpeed speed{wpm, wpm, Spacing::Farnsworth};
        auto t0 = Clock::now();
        course::GroupGenerator generator(koch.lessonCharacters(40), koch.newCharacters(40), {0}, 99);
        const std::string text = course::sessionText(generator, speed, 600.0);
        const double genMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        // Every character as the session player makes it: the longest is the
        // longest the window's event loop is held.
        StandardKeyer keyer(speed, {kPitch, 5.0, kRate});
        double worstPiece = 0.0, total = 0.0;
        std::int64_t samples = 0;
        for (const char ch : text) {
            if (ch == ' ') {
                keyer.wordSpace();
                continue;
            }
            const auto p0 = Clock::now();
            KeyedPiece piece = keyer.character(morseWord(ch));
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - p0).count();
            worstPiece = std::max(worstPiece, ms);
            total += ms;
            samples += std::int64_t(piece.samples.size());
        }
        std::printf("  %2.0f WPM: %zu characters, groups made in %.2f ms; synthesis %.1f ms in all for %.0f s of "
                    "sound (%.3f %% of one core), longest character %.3f ms\n",
                    wpm, text.size(), genMs, total, double(samples) / kRate, total / (double(samples) / kRate) / 10.0,
                    worstPiece);
    }
    // The classic synthesis for the same amount of sound, for comparison.
    Random rng(1);
    ToneRequest request;
    request.unit = UnitLength(20);
    request.word = morseWord('0');
    const auto c0 = Clock::now();
    std::int64_t samples = 0;
    for (int i = 0; i < 2000; ++i)
        samples += std::int64_t(GenerateToneSamples(request, rng).samples.size());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - c0).count();
    std::printf("  classic synthesis at 20 WPM for comparison: %.3f %% of one core\n",
                ms / (double(samples) / kRate) / 10.0);
}

}  // namespace

// `bench_standard_timing tap` runs the measurement through the mixer alone.
int main(int argc, char** argv)
{
    const bool tapOnly = argc > 1 && std::string(argv[1]) == "tap";
    if (!tapOnly) {
        timingTable();
        riseTable();
        sessionCost();
    }
    mixerTap();
    return 0;
}
