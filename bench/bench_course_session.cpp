// A whole Koch course session in the real course window, against the main
// window's text player for the same time: CPU of the whole process, and the
// longest time the event loop went without running (a 5 ms timer's ticks).
//
//   bench_course_session [minutes [player minutes]]
//   (default 10: the longest session; the player as long unless given)
#include "BenchSupport.h"
#include "practice/CourseWindow.h"
#include "course/SessionPlayer.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

using namespace ditmora;

namespace {

// The longest pause between two ticks of a 5 ms timer while it runs, when it
// came, and how many pauses were over 50 ms.
class StallWatch {
public:
    StallWatch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 pause = last_.nsecsElapsed() / 1'000'000;
            if (pause > 50)
                ++over50_;
            if (pause > longest_) {
                longest_ = pause;
                longestAt_ = since_.elapsed() / 1000.0;
            }
            last_.restart();
        });
        timer_.start(5);
        last_.start();
        since_.start();
    }
    // "longest event-loop stall N ms (at S s; K over 50 ms)"
    void print() const
    {
        std::printf("longest event-loop stall %lld ms (at %.1f s; %d over 50 ms)", static_cast<long long>(longest_),
                    longestAt_, over50_);
    }

private:
    QTimer timer_;
    QElapsedTimer last_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    double longestAt_ = 0;
    int over50_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const auto home = bench::headlessEnvironment();
    QApplication app(argc, argv);
    const double minutes = argc > 1 ? std::clamp(std::atof(argv[1]), 0.5, 10.0) : 10.0;
    const int sessionMs = int(minutes * 60'000);
    const double playerMinutes = argc > 2 ? std::clamp(std::atof(argv[2]), 0.5, 10.0) : minutes;

    const QString settings = home->path() + "/course.ini";
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // The last lesson (every character), at 20 WPM with Farnsworth gaps at 15.
    file.write(QStringLiteral("[KochCourse]\nLesson=40\nCharacterWpm=20\nEffectiveWpm=15\nVoice=0\nGroupLength=5\n"
                              "SessionMinutes=%1\nRiseMs=5\nSpacing=farnsworth\n")
                   .arg(minutes)
                   .toUtf8());
    file.close();

    bench::HeadlessWindow main;
    course::CourseWindow window({&main.engine, settings, [] { return 600; }, [] { return false; }});
    window.show();
    // The window's first paint is not the session's: it is long done when a
    // learner presses Start.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    std::printf("Koch course session, lesson 40, 20/15 WPM Farnsworth, %.1f minutes\n", minutes);
    QEventLoop loop;
    {
        StallWatch stalls;
        bench::CpuMeter cpu;
        window.startSession();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!window.player().playing())
                loop.quit();
        });
        poll.start(100);
        QTimer::singleShot(sessionMs + 120'000, &loop, &QEventLoop::quit);  // a stuck session ends too
        loop.exec();
        window.checkCopy();  // as Enter in the copy field once the sound has ended
        std::printf("course session:            %6.2f %% of one core, ", cpu.percentOfOneCore());
        stalls.print();
        std::printf(", %zu characters\n", window.lastResult() ? window.lastResult()->judgement.characters.size() : 0u);
        std::fflush(stdout);  // the second half takes as long again
    }

    // The main window's text player, at the same character speed.
    main.form.SpinEditSpeed->setValue(20);
    main.form.SpinEditRpt->setValue(99);
    main.form.RadioButtonRptTxt->setChecked(true);
    main.form.EditText->setText("KMURE SNAPT LWI.J Z=FOY ,VG5/ Q92H3 8B?47 C1D60 X");
    StallWatch stalls;
    bench::CpuMeter cpu;
    QTimer::singleShot(0, &main.form, [&] {
        main.form.BtnPlayText->click();  // returns when the stop below ends it
        loop.quit();
    });
    double percent = 0;
    QTimer::singleShot(int(playerMinutes * 60'000), &main.form, [&] {
        percent = cpu.percentOfOneCore();
        main.form.btnStop->click();
    });
    loop.exec();
    std::printf("main window's text player: %6.2f %% of one core, ", percent);
    stalls.print();
    std::printf("\n");
    return 0;
}
