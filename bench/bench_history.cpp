// The learner's history: storing one answer as the window does (the hand-over
// on the GUI thread, and the commit on the writer), the statistics window
// opening on 100 000 answers and answering its filters, and the figures of the
// "weak characters first" weighting.
//
// Run with QT_QPA_PLATFORM=offscreen (make bench does).
#include "BenchStats.h"
#include "common/Random.h"
#include "stats/HistoryStore.h"
#include "stats/LearnerHistory.h"
#include "practice/StatsWindow.h"
#include "stats/WeakCharacters.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>

using namespace ditmora;
using Clock = std::chrono::steady_clock;

namespace {

// Returns a double in milliseconds from the steady clock, so hand-overs well under a millisecond
// still show; the draw timing below multiplies it by 1000 to report microseconds.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Pads the label to 44 columns so the median, p99 and worst columns line up across every section's
// rows.
void print(const char* what, const bench::Stats& s)
{
    std::printf("  %-44s median %7.3f ms   p99 %7.3f ms   worst %7.3f ms   (n=%zu)\n", what, s.median, s.p99,
                s.worst, s.count);
}

// The verdict is derived from `received`, not from the roll: 0 leaves it empty (Timeout, 1 in 10),
// 1 draws any of the 36 characters, which is Correct when it happens to match, and 2 to 9 copy
// `sent`. Answer times fall between 300 and 2799 ms.
stats::JudgedItem answer(std::mt19937& rng, int i)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    stats::JudgedItem item;
    item.atMs = QDateTime::currentMSecsSinceEpoch() + i;
    item.sent = letters[int(rng() % letters.size())];
    const int roll = int(rng() % 10);
    item.received = roll == 0 ? QString() : roll == 1 ? QString(letters[int(rng() % letters.size())]) : item.sent;
    item.verdict = item.received.isEmpty() ? stats::Verdict::Timeout
        : item.received == item.sent       ? stats::Verdict::Correct
                                           : stats::Verdict::Wrong;
    item.answerMs = 300 + int(rng() % 2500);
    return item;
}

// Each answer is timed twice from the same start: when recordItem returns (the hand-over) and when
// flush returns (committed). Flushing before the next answer means every hand-over meets an idle
// writer.
void storeOneAnswer(const QString& folder)
{
    std::printf("Storing one answer (the self test's call on the GUI thread; the writer commits each answer\n"
                "in a transaction of its own in the write-ahead log)\n");
    stats::HistoryStore store(folder + "/store.sqlite");
    stats::SittingInfo info;
    info.startMs = QDateTime::currentMSecsSinceEpoch();
    const auto sitting = store.beginSitting(info);
    std::mt19937 rng(1);
    std::vector<double> handOver, commit;
    // As a learner answers: one at a time, each written before the next comes.
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        store.recordItem(sitting, answer(rng, i));
        handOver.push_back(msSince(start));
        store.flush();
        commit.push_back(msSince(start));
    }
    print("hand-over on the GUI thread", bench::stats(handOver));
    print("hand-over to committed on disk", bench::stats(commit));
    // A burst: the writer behind, the GUI thread still only hands over.
    std::vector<double> burst;
    // No flush inside this loop, so the writer falls behind; the times show whether recordItem
    // stays as cheap while work is queued.
    for (int i = 0; i < 10000; ++i) {
        const auto start = Clock::now();
        store.recordItem(sitting, answer(rng, i));
        burst.push_back(msSince(start));
    }
    // The burst's write time is taken from after the last hand-over until flush returns, so it
    // measures only the writer's backlog.
    const auto start = Clock::now();
    store.flush(60000);
    print("hand-over, 10000 in a burst", bench::stats(burst));
    std::printf("  the burst written in %.0f ms\n", msSince(start));
}

void windowOn100k(const QString& folder)
{
    constexpr int kItems = 100000;
    std::printf("\nThe statistics window on %d answers in 2000 sittings\n", kItems);
    const QString path = folder + "/big.sqlite";
    {
        // The store lives in its own scope so it is destroyed before the windows below open the
        // same file through LearnerHistory.
        stats::HistoryStore store(path);
        std::vector<stats::HistoryRow> rows;
        std::mt19937 rng(2);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < kItems; ++i) {
            stats::HistoryRow row;
            // Fifty answers per sitting: i / 50 gives sitting ids 0 to 1999, and the kind cycles
            // through three values by id.
            row.sittingId = i / 50;
            row.sitting.kind = stats::SittingKind(int(row.sittingId % 3));
            // Sittings lie 4 hours apart: sitting 0 starts 2000 × 4 h = 8000 h (about 333 days)
            // ago, sitting 1999 starts 4 h ago.
            row.sitting.startMs = now - (2000 - row.sittingId) * 4 * 3600 * 1000LL;  // a year of sittings
            row.sitting.wpm = 20;
            row.sitting.set = QStringLiteral("Letters");
            row.item = answer(rng, i);
            rows.push_back(row);
        }
        QString error;
        if (!store.importRows(rows, &error))
            std::printf("  import failed: %s\n", qPrintable(error));
    }
    std::vector<double> opens, filters;
    // A fresh LearnerHistory and window each round, so every open reads the file again; the open
    // time starts after the history is built, whose own cost is measured separately below.
    for (int round = 0; round < 5; ++round) {
        stats::LearnerHistory history(path);
        const auto start = Clock::now();
        stats::StatsWindow window(history);
        window.reload();
        window.show();
        window.waitForFigures();        // read on their own thread, then shown
        QApplication::processEvents();  // laid out and painted
        opens.push_back(msSince(start));
        for (int f = 0; f < 6; ++f) {
            const auto filterStart = Clock::now();
            // Even steps set ComboKind to index 1, 2, then 3 modulo its count; odd steps set
            // ComboPeriod to 0, 1, then 2 modulo its count.
            if (f % 2 == 0)
                window.ComboKind->setCurrentIndex((f / 2 + 1) % window.ComboKind->count());
            else
                window.ComboPeriod->setCurrentIndex((f / 2) % window.ComboPeriod->count());
            window.waitForFigures();
            QApplication::processEvents();
            filters.push_back(msSince(filterStart));
        }
    }
    print("open: read, figures, table, charts, painted", bench::stats(opens));
    print("a filter changed, shown again", bench::stats(filters));
    // The learner history itself reads the newest answers when the program starts.
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        stats::LearnerHistory history(path);
        starts.push_back(msSince(start));
    }
    print("program start: weighting learns 3000 newest", bench::stats(starts));
}

void weighting()
{
    std::printf("\nWeak characters first (26 letters; 20 answers each at a mean error rate, one letter at\n"
                "three times that rate; 1000 draws; 20 seeds)\n");
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Misses per letter are lround(rate × 20): 1, 2 and 4 for the three rates, and for Q three
    // times that: 3, 6 and 12 of its 20 answers.
    for (double rate : {0.05, 0.1, 0.2}) {
        std::vector<double> ratios;
        int longestGap = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            // Exactly the error rates, the misses placed at random.
            stats::WeakCharacters w(letters);
            std::mt19937 rng(seed);
            for (QChar c : letters) {
                std::vector<bool> hits(20, true);
                std::fill(hits.begin(), hits.begin() + std::lround((c == 'Q' ? 3 : 1) * rate * 20), false);
                std::shuffle(hits.begin(), hits.end(), rng);
                for (bool hit : hits)
                    w.learn(c, hit);
            }
            Random draws(seed);
            std::map<QChar, int> last;
            int q = 0;
            // The longest gap is the most draws between two draws of the same letter, over all
            // letters and seeds; a letter's first draw only sets its starting point.
            for (int i = 0; i < 1000; ++i) {
                const QChar c = w.draw(draws);
                q += c == 'Q';
                if (last.count(c))
                    longestGap = std::max(longestGap, i - last[c]);
                last[c] = i;
            }
            // An even draw gives each letter 1000 / 26 ≈ 38.5 draws, so a ratio of 2.0 means Q
            // came about 77 times.
            ratios.push_back(q / (1000.0 / letters.size()));
        }
        const bench::Stats s = bench::stats(ratios);
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        std::printf("  mean error rate %.2f: weak letter drawn %.1fx (least %.1fx, most %.1fx) the mean; "
                    "longest gap %d draws\n",
                    rate, s.median, sorted.front(), sorted.back(), longestGap);
    }
    // Draw time is measured on a weighting that has learned no answers.
    stats::WeakCharacters w(letters);
    Random rng(1);
    std::vector<double> times;
    for (int i = 0; i < 20000; ++i) {
        const auto start = Clock::now();
        w.draw(rng);
        times.push_back(msSince(start) * 1000.0);
    }
    const bench::Stats s = bench::stats(times);
    std::printf("  one draw: median %.2f us, worst %.1f us\n", s.median, s.worst);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    storeOneAnswer(folder.path());
    windowOn100k(folder.path());
    weighting();
    return 0;
}
