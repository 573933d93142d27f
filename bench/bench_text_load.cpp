// Loading a 20 MB text file through the real window ("Load text", the file
// chosen in the dialog): how long it takes, the peak resident memory it adds,
// and the longest time the window did not handle its events meanwhile (a 1 ms
// timer ticks whenever it does), both in wall time and in the GUI thread's own
// CPU time: on a loaded machine the wall time also holds the time the thread
// waited for a core. Three shapes: ordinary lines, one single line,
// and nothing but line ends; each is loaded in a process of its own, so that
// each peak starts from the same fresh window.
//
// Run with QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy (set here unless given).
#include "BigTexts.h"
#include "HeadlessWindow.h"
#include "ProcessMemory.h"
#include "ui/TextSourceWidgets.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>


using namespace ditmora;

namespace {

constexpr qsizetype kFileBytes = 20 * 1000 * 1000;

QByteArray ordinaryLines()
{
    return bench::ordinaryLines(kFileBytes);
}

QByteArray singleLine()
{
    return bench::singleLine(kFileBytes);
}

QByteArray lineEnds()
{
    return QByteArray(kFileBytes, '\n');
}

QByteArray shortFile()
{
    return "cq cq de qx7rtv k\n";
}


struct Shape {
    const char* name;
    QByteArray (*make)();
};

const Shape kShapes[] = {
    {"20 MB of ordinary lines", ordinaryLines},
    {"one 20 MB line", singleLine},
    {"20 MB of line ends only", lineEnds},
    {"one short line (baseline)", shortFile},
};

int loadOne(const Shape& shape, int argc, char** argv)
{
    QTemporaryDir home;
    bench::headlessEnvironment(home);
    QApplication app(argc, argv);
    bench::HeadlessWindow window;
    ui::FormMain& form = window.form;
    form.RadioButtonFile->setChecked(true);
    QApplication::processEvents();

    const QString path = home.filePath("text.txt");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(shape.make());
    }

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    double lastCpu = bench::threadCpuMs();
    double longestCpu = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const double cpu = bench::threadCpuMs();
        longest = std::max(longest, now - lastTick);
        longestCpu = std::max(longestCpu, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
    });
    ticker.start(1);

    bench::resetPeak();
    const long rssBefore = bench::statusKiB("VmRSS");
    QFileDialog* dialog = form.textSources->OpenDialog1;
    dialog->selectFile(path);
    clock.start();
    lastCpu = bench::threadCpuMs();
    static_cast<QDialog*>(dialog)->accept();  // loads the file, as closing the dialog does
    const qint64 loadMs = clock.elapsed();
    longest = std::max(longest, loadMs - lastTick);
    longestCpu = std::max(longestCpu, bench::threadCpuMs() - lastCpu);
    ticker.stop();
    const long peak = bench::statusKiB("VmHWM");

    std::printf("%-26s %10lld %14lld %16.1f %13lld %13.1f\n", shape.name, static_cast<long long>(loadMs),
                static_cast<long long>(form.Memo1->document()->characterCount() - 1),
                double(peak - rssBefore) / 1024.0, static_cast<long long>(longest), longestCpu);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return loadOne(kShapes[std::atoi(argv[1])], argc, argv);
    std::printf("%-26s %10s %14s %16s %13s %13s\n", "file", "load (ms)", "memo chars", "peak +RSS (MiB)",
                "stall (ms)", "stall CPU (ms)");
    std::fflush(stdout);
    int status = 0;
    for (std::size_t i = 0; i < std::size(kShapes); ++i)
        status |= std::system((std::string(argv[0]) + " " + std::to_string(i)).c_str());
    std::printf("(peak +RSS: the most the process held while loading, above what it held before;\n"
                " stall: the longest time between two turns of the event loop, wall and GUI-thread CPU)\n");
    return status == 0 ? 0 : 1;
}
