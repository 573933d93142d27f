// The straight-key decoder against simulated human fists: characters right by
// our decoder (which starts from the set speed and learns the sender) and by a
// decoder that knows the sender's true unit and proportions at every element.
// Seeded, so every run prints the same table.
#include "keying/DecoderTrial.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ditmora::keying;

namespace {

// One row's timing noise: `amount` is the fraction each mark and gap may be scaled by, as a bound
// of a uniform spread or, with `gaussian`, as the standard deviation; `name` is what the table
// prints and what --only matches.
struct Jitter {
    const char* name;
    double amount;
    bool gaussian;
};

// Gaps in units after a character and after a word; `name` is the table's label and the optional
// second word of --only, such as "2/5".
struct Spacing {
    const char* name;
    double characterGap;
    double wordGap;
};

}  // namespace

int main(int argc, char** argv)
{
    // --quick: fewer and shorter runs (a check that it works, not the figures).
    // --only JITTER [SPACING]: just the conditions of that jitter (and spacing),
    // named as in the table ("gauss 30%" "2/5").
    bool quick = false;
    const char* onlyJitter = nullptr;
    const char* onlySpacing = nullptr;
    // --only takes the next argument as the jitter name, and the one after it as the spacing name
    // only when it does not begin with '-'; any other argument, or --only with nothing after it,
    // prints the usage and fails.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            onlyJitter = argv[++i];
            if (i + 1 < argc && argv[i + 1][0] != '-')
                onlySpacing = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_decoder [--quick] [--only JITTER [SPACING]]\n");
            return EXIT_FAILURE;
        }
    }
    // Quick mode keeps the run short: 2 runs of 300 characters instead of 6 of 1500 per condition.
    const int runs = quick ? 2 : 6;
    const int characters = quick ? 300 : 1500;
    const Jitter jitters[] = {{"none", 0.0, false},     {"uniform 10%", 0.1, false}, {"uniform 20%", 0.2, false},
                              {"uniform 30%", 0.3, false}, {"uniform 40%", 0.4, false}, {"gauss 10%", 0.1, true},
                              {"gauss 20%", 0.2, true},   {"gauss 30%", 0.3, true}};
    const Spacing spacings[] = {{"3/7", 3.0, 7.0}, {"2/5", 2.0, 5.0}};
    std::printf("Straight-key decoder: %d seeded runs of %d random characters (A-Z 0-9, words of 2-7) per\n"
                "condition, keyed by a simulated fist whose every mark and gap is scaled by a random factor\n"
                "(uniform: within +-jitter; gauss: standard deviation jitter), the speed drifting 15 %% over\n"
                "each run (half the runs faster, half slower). Spacing: character/word gap in units. Ours\n"
                "starts from the set speed (the sender's starting speed); 'knowing' judges every element\n"
                "by the sender's true unit and proportions. Characters right by the course's alignment.\n\n",
                runs, characters);
    std::printf("  %-12s %7s %7s %5s  %8s %8s %7s\n", "jitter", "spacing", "dah/dit", "wpm", "ours %", "knowing %",
                "diff");
    // `worst` starts far above any difference, so the first row replaces it; with filters that
    // match nothing it stays at 1e9 and the summary reads 0 of 0.
    double worst = 1e9;
    int rows = 0, within = 0;
    // Names are compared exactly with strcmp, so the argument must be spelled as in the table,
    // spaces and percent sign included.
    for (const Jitter& j : jitters) {
        if (onlyJitter && std::strcmp(onlyJitter, j.name) != 0)
            continue;
        for (const Spacing& s : spacings) {
            if (onlySpacing && std::strcmp(onlySpacing, s.name) != 0)
                continue;
            // Every jitter and spacing pair gives nine rows, three dah/dit ratios by three speeds:
            // 8 jitters by 2 spacings make 144 rows in the full table.
            for (double ratio : {2.5, 3.0, 3.5}) {
                for (double wpm : {12.0, 20.0, 30.0}) {
                    SendingStyle style;
                    style.wpm = wpm;
                    style.jitter = j.amount;
                    style.gaussian = j.gaussian;
                    style.drift = 0.15;
                    style.dahUnits = ratio;
                    style.characterGap = s.characterGap;
                    style.wordGap = s.wordGap;
                    // A fixed seed, so every run prints the same figures.
                    style.seed = 1;
                    // The sender's speed is also passed as the decoder's set speed, so ours starts
                    // at the sender's starting speed.
                    const TrialResult r = decoderTrial(style, wpm, runs, characters);
                    const double diff = r.ours - r.knowing;
                    worst = std::min(worst, diff);
                    ++rows;
                    // Counts rows where ours is at most 3 points below the knowing decoder; the
                    // bool adds 0 or 1.
                    within += diff >= -3.0;
                    std::printf("  %-12s %7s %7.1f %5.0f  %8.2f %8.2f %+7.2f%s\n", j.name, s.name, ratio, wpm, r.ours,
                                r.knowing, diff, diff < -3.0 ? "  <" : "");
                }
            }
        }
    }
    std::printf("\n  %d of %d conditions within 3 points of the decoder that knows the sender; worst %+.2f\n",
                within, rows, worst);

    // What it costs: the gap groups are refitted at every gap.
    SendingStyle style;
    style.jitter = 0.3;
    style.gaussian = true;
    style.seed = 1;
    // The cost run uses one text keyed with 30 % gaussian jitter; the style's other fields keep
    // their defaults.
    const std::string text = practiceText(1, quick ? 500 : 5000);
    const auto edges = HumanSender(style).key(text);
    // Both clocks start after the keying, so only decodeLive is timed.
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    const std::string decoded = decodeLive(edges, {1323.0, true});
    const double cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Gaps are taken as half the edges, rounded down by integer division before the conversion: 9
    // edges count as 4 gaps.
    const double gaps = static_cast<double>(edges.size() / 2);
    std::printf("  decoding time per gap: %.1f us of CPU, %.1f us of wall clock (%zu characters, %.0f gaps,\n"
                "  time passing in blocks of 512 frames between the edges)\n",
                cpu * 1e6 / gaps, seconds * 1e6 / gaps, text.size(), gaps);
    return EXIT_SUCCESS;
}
