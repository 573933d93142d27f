// CPU used by the program as a user sees it: the main window after its start-up
// (housekeeping tick and countdown timer running), first idle, then playing an
// endless text at 45 WPM with QRN at 50.
//
// Run with QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy (set here unless given).
#include "BenchSupport.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

using namespace ditmora;

namespace {

constexpr int kMeasureMs = 20000;

}  // namespace

int main(int argc, char** argv)
{
    // Headless, and kept away from the user's own folders.
    bench::BenchWindow window(argc, argv);
    if (!window.startedUp())
        return 1;
    ui::FormMain& form = window.form;
    audio::AudioEngine& engine = window.engine;
    std::printf("housekeeping tick %s, countdown timer %s\n", form.Timer3->enabled() ? "on" : "off",
                form.Timer4->enabled() ? "on" : "off");

    // Idle: nothing but the program's own timers.
    QEventLoop loop;
    bench::CpuMeter idle;
    QTimer::singleShot(kMeasureMs, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("idle after start-up, %d s:                  %6.2f %% of one core\n", kMeasureMs / 1000,
                idle.percentOfOneCore());

    // Playing: an endless text (99 repeats of a long text) at 45 WPM with noise.
    form.SpinEditSpeed->setValue(45);
    form.SpinEditQRN->setValue(50);
    form.SpinEditRpt->setValue(99);
    form.RadioButtonRptTxt->setChecked(true);
    form.EditText->setText("The quick brown fox jumps over the lazy dog 1234567890 cq cq de qx7rtv pse k");

    // Counts the characters heard, to show that the measurement covers real playing.
    int characters = 0;
    std::int64_t lastStart = -1;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const auto p = audio::EngineProbe(engine).tonePlacement();
        if (p.end > p.start && p.start != lastStart) {
            lastStart = p.start;
            ++characters;
        }
    });
    sampler.start(5);

    bench::CpuMeter playing;
    double playingPercent = 0;
    bool measured = false;
    QTimer::singleShot(0, &form, [&] {
        playing.restart();
        // Returns only when the playback has ended: the stop below is clicked from
        // inside it.
        form.BtnPlayText->click();
        loop.quit();
    });
    QTimer::singleShot(kMeasureMs, &form, [&] {
        playingPercent = playing.percentOfOneCore();
        measured = true;
        sampler.stop();
        form.btnStop->click();
    });
    loop.exec();
    if (!measured) {
        std::fprintf(stderr, "playback ended before the measurement\n");
        return 1;
    }
    std::printf("playing at 45 WPM with QRN 50, %d s:        %6.2f %% of one core (whole process, %d characters)\n",
                kMeasureMs / 1000, playingPercent, characters);
    return 0;
}
