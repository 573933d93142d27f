// The statistics window and the start-up read on large histories: 2 million
// answers in 40 000 sittings, and 1 million sittings of two answers each.
// Prints how long the window takes to open, the longest the event loop waits
// while the figures are read, when they are shown, a resize of the progress
// chart, the memory kept after the window is closed, and the start-up read.
//
// Run with QT_QPA_PLATFORM=offscreen (the program sets it when unset).
#include "BenchStats.h"
#include "ProcessMemory.h"
#include "stats/HistoryReader.h"
#include "stats/HistoryStore.h"
#include "stats/LearnerHistory.h"
#include "practice/StatsWindow.h"

#include <QApplication>
#include <QChartView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

using namespace ditmora;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Fills a file the program made with `sittings` sittings of `perSitting`
// answers, an hour apart, ending now: written straight through SQLite, as
// years of practice would have left it.
void fill(const QString& path, int sittings, int perSitting)
{
    {
        stats::HistoryStore store(path);  // makes the file and its tables
        store.flush();
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* sitting = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO sittings(id, kind, started, ended, wpm, set_name) VALUES(?, ?, ?, ?, 20, ?)",
                       -1, &sitting, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms) "
                           "VALUES(?, ?, ?, ?, ?, ?)",
                       -1, &item, nullptr);
    std::mt19937 rng(7);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int s = 1; s <= sittings; ++s) {
        const qint64 start = now - qint64(sittings - s + 1) * 3600000;
        const int kind = s % 3 == 0 ? 1 : 2;  // course and drill
        const std::string set = kind == 1 ? "Koch lesson " + std::to_string(1 + s % 40) : "Letters";
        sqlite3_bind_int64(sitting, 1, s);
        sqlite3_bind_int(sitting, 2, kind);
        sqlite3_bind_int64(sitting, 3, start);
        sqlite3_bind_int64(sitting, 4, start + 600000);
        sqlite3_bind_text(sitting, 5, set.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(sitting);
        sqlite3_reset(sitting);
        for (int i = 0; i < perSitting; ++i) {
            const char sent[2] = {letters[rng() % 36], 0};
            const int roll = int(rng() % 10);
            const char typed[2] = {roll == 0 ? char(0) : roll == 1 ? letters[rng() % 36] : sent[0], 0};
            const int verdict = typed[0] == 0 ? 2 : typed[0] == sent[0] ? 0 : 1;
            sqlite3_bind_int64(item, 1, s);
            sqlite3_bind_int64(item, 2, start + i * 1000);
            sqlite3_bind_text(item, 3, sent, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 4, typed, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(item, 5, verdict);
            sqlite3_bind_int(item, 6, 300 + int(rng() % 2500));
            sqlite3_step(item);
            sqlite3_reset(item);
        }
    }
    sqlite3_finalize(sitting);
    sqlite3_finalize(item);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The longest the event loop went without running a 5 ms timer, while `until`
// is false.
template <typename Until>
double longestStall(Until until)
{
    QElapsedTimer since;
    since.start();
    double longest = 0.0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, double(since.nsecsElapsed()) / 1e6);
        since.restart();
    });
    tick.start();
    // Sleeps until an event comes (the tick at least): no processor time is
    // taken from the reading thread.
    while (!until())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return longest;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void window(const char* what, const QString& path)
{
    std::printf("%s\n", what);
    {
        // The read alone, on this thread: the time it takes and the processor
        // time it costs (less than the time on a machine busy with other work).
        stats::HistoryFigures figures;
        QString error;
        const auto t = Clock::now();
        const double cpu = cpuMs();
        stats::readFigures(path, {}, &figures, &error);
        std::printf("  figures read alone                %8.1f ms (%.1f ms of processor time)\n", msSince(t),
                    cpuMs() - cpu);
    }
    stats::LearnerHistory history(path);
    // As in a program that has run a while: the store has opened (and
    // checked) its file before the window is asked for.
    history.store().flush(120000);
    const long before = bench::statusKiB("VmRSS");
    const auto start = Clock::now();
    auto* window = new stats::StatsWindow(history);
    window->reload();
    window->show();
    QCoreApplication::processEvents();
    const double opened = msSince(start);
    const double stall = longestStall([&] { return !window->reading(); });
    const double shown = msSince(start);
    std::printf("  window open and drawn            %8.1f ms\n", opened);
    std::printf("  figures shown                    %8.1f ms (read on their own thread)\n", shown);
    std::printf("  longest event-loop stall         %8.1f ms\n", stall);
    std::printf("  answers %d, sittings %d, progress points %zu\n", window->figures().items,
                window->figures().sittings, window->figures().progress.size());

    window->TabsStats->setCurrentWidget(window->ChartProgress);
    QCoreApplication::processEvents();
    std::vector<double> resizes;
    for (int i = 0; i < 10; ++i) {
        const auto t = Clock::now();
        window->resize(i % 2 ? QSize(700, 500) : QSize(820, 600));
        window->grab();  // lays out and paints the chart
        resizes.push_back(msSince(t));
    }
    const bench::Stats r = bench::stats(resizes);
    std::printf("  progress tab resize and repaint  median %6.1f ms   worst %6.1f ms\n", r.median, r.worst);
    const long open = bench::statusKiB("VmRSS");
    delete window;
    QCoreApplication::processEvents();
    const long after = bench::statusKiB("VmRSS");
    std::printf("  resident: %ld MB before, %ld MB open, %ld MB after closing\n", before / 1024, open / 1024,
                after / 1024);
}

void startUp(const char* what, const QString& path)
{
    std::vector<double> reads, wholes;
    for (int i = 0; i < 5; ++i) {
        auto t = Clock::now();
        std::vector<stats::HistoryRow> rows;
        QString error;
        stats::readHistory(path, &rows, &error, stats::LearnerHistory::kLearnItems);
        reads.push_back(msSince(t));
        t = Clock::now();
        stats::LearnerHistory history(path);
        wholes.push_back(msSince(t));
        history.store().flush(120000);  // its check of the file, before the next round
    }
    const bench::Stats r = bench::stats(reads);
    const bench::Stats w = bench::stats(wholes);
    std::printf("  %-22s read median %6.1f ms worst %6.1f ms; with the store opening median %6.1f ms worst %6.1f ms\n",
                what, r.median, r.worst, w.median, w.worst);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString small = folder.path() + "/small.sqlite";
    const QString answers = folder.path() + "/answers.sqlite";
    const QString sittings = folder.path() + "/sittings.sqlite";
    fill(small, 60, 50);
    fill(answers, 40000, 50);
    fill(sittings, 1000000, 2);
    window("Statistics on 2 000 000 answers in 40 000 sittings", answers);
    window("Statistics on 1 000 000 sittings of 2 answers", sittings);
    std::printf("Start-up (the newest %d answers for the weighting)\n", stats::LearnerHistory::kLearnItems);
    startUp("3000 answers", small);
    startUp("2 000 000 answers", answers);
    startUp("1 000 000 sittings", sittings);
    return 0;
}
