// "Play set" on a 60 MB text file, loaded beforehand through the real window:
// from the press to the first character on the display, the longest time the
// window did not handle its events (a 1 ms timer ticks whenever it does; wall
// time and the GUI thread's own CPU time), and the peak resident memory the play
// added on top of the loaded file. The press includes the dispatcher's 500 ms
// wait and the look-ahead before a character shows as heard. Each shape runs in
// a fresh process.
//
// Run with QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy (set here unless given).
#include "BenchSupport.h"
#include "BigTexts.h"
#include "ProcessMemory.h"
#include "ui/TextSourceWidgets.h"
#include "ui/FormMain.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>


using namespace ditmora;

namespace {

constexpr qsizetype kFileBytes = 60 * 1000 * 1000;

QByteArray ordinaryLines()
{
    return bench::ordinaryLines(kFileBytes);
}

QByteArray singleLine()
{
    return bench::singleLine(kFileBytes);
}

struct Shape {
    const char* name;
    QByteArray (*make)();
    bool split;
};

const Shape kShapes[] = {
    {"60 MB of lines, whole", ordinaryLines, false},
    {"one 60 MB line, whole", singleLine, false},
    {"60 MB of lines, Split", ordinaryLines, true},
};

int playOne(const Shape& shape, int argc, char** argv)
{
    bench::BenchWindow window(argc, argv);
    if (!window.startedUp())
        return 1;
    ui::FormMain& form = window.form;

    const QString path = window.home->filePath("text.txt");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(shape.make());
    }
    QFileDialog* dialog = form.textSources->OpenDialog1;
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // loads the file, as closing the dialog does
    form.RadioButtonFile->setChecked(true);
    form.ChkSplitFile->setChecked(shape.split);
    QApplication::processEvents();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    double lastCpu = 0;
    double longestCpu = 0;
    qint64 firstShownMs = -1;
    long peakAtFirst = -1;
    QString firstCaption;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const double cpu = bench::threadCpuMs();
        longest = std::max(longest, now - lastTick);
        longestCpu = std::max(longestCpu, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
        if (firstShownMs < 0 && !form.StaticTextShow->text().isEmpty()) {
            firstShownMs = now;
            peakAtFirst = bench::statusKiB("VmHWM");
            firstCaption = form.StaticTextShow->text();
            ticker.stop();
            form.btnStop->click();
        }
    });

    bench::resetPeak();
    const long rssBefore = bench::statusKiB("VmRSS");
    QTimer::singleShot(30000, &form, [&] { form.btnStop->click(); });  // should nothing ever show
    clock.start();
    lastCpu = bench::threadCpuMs();
    ticker.start(1);
    form.BtnPlaySelected->click();  // returns once the play has been stopped
    ticker.stop();

    std::printf("%-24s %14lld %13lld %13.1f %16.1f   %s\n", shape.name, static_cast<long long>(firstShownMs),
                static_cast<long long>(longest), longestCpu, double(peakAtFirst - rssBefore) / 1024.0,
                firstCaption.toUtf8().constData());
    return firstShownMs >= 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return playOne(kShapes[std::atoi(argv[1])], argc, argv);
    std::printf("%-24s %14s %13s %13s %16s   %s\n", "file", "first (ms)", "stall (ms)", "stall CPU (ms)",
                "peak +RSS (MiB)", "shown");
    std::fflush(stdout);
    int status = 0;
    for (std::size_t i = 0; i < std::size(kShapes); ++i)
        status |= std::system((std::string(argv[0]) + " " + std::to_string(i)).c_str());
    std::printf("(first: from the press of Play set to the first character shown, with the 500 ms wait;\n"
                " stall: the longest time between two turns of the event loop meanwhile, wall and GUI-thread\n"
                " CPU; peak +RSS: the most the process held meanwhile above what it held with the file loaded)\n");
    return status == 0 ? 0 : 1;
}
