// Dropouts as the listener hears them through a sound server: the main window
// plays a text again and again while parec records what the server played, and
// every play's recording is compared, mark by mark, with what the mixer handed
// the device (the output tap). A server that ran dry shows as
//  - a hole inside a mark: the recording has a gap shorter than any gap the
//    mixer made (a dah split in two, K heard as X);
//  - a stretched gap: a mark starts later against the one before it than on the
//    mixer (everything after it shifted);
//  - marks lost or added beyond that.
// The mixer's own output is checked too: every play of the same text must give
// the same marks at the same distances as the first one (a late GUI thread would
// stretch a gap there).
// Then the cost of the buffer: from a Stop click to the last sound the server
// played.
//
// Needs PulseAudio: run through scripts/bench-pulse.sh (a private server with a
// null sink, idle and with three busy processes). Arguments: plays (20).
#include "BenchStats.h"
#include "BenchSupport.h"
#include "ServerRecording.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

using namespace ditmora;
using bench::ServerRecording;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kWpm = 45;
constexpr int kRate = audio::kSampleRate;
// A mark is where the signal reaches kThreshold; it ends after kQuietFrames
// below it. 30 frames (1.4 ms) is longer than half a period of any pitch the
// program plays above 400 Hz, and far shorter than the holes an underrun cuts.
constexpr int kThreshold = 1500;
constexpr int kQuietFrames = 30;
constexpr double kToleranceMs = 1.0;

double ms(double frames)
{
    return frames * 1000.0 / kRate;
}

using bench::Mark;

std::vector<Mark> marks(const std::vector<std::int16_t>& pcm)
{
    return bench::marksIn(pcm, kThreshold, kQuietFrames);
}

// The left channel of every frame the mixer produced, by frame number.
class TapCapture {
public:
    explicit TapCapture(audio::AudioEngine& engine) : engine_(engine)
    {
        audio::EngineProbe(engine_).setOutputTap([this](const std::int16_t* stereo, int frames, std::int64_t first) {
            std::lock_guard lock(mutex_);
            if (frames_.empty())
                base_ = first;
            if (first < base_)
                return;
            const auto end = std::size_t(first - base_ + frames);
            if (frames_.size() < end)
                frames_.resize(end, 0);
            for (int i = 0; i < frames; ++i)
                frames_[std::size_t(first - base_ + i)] = stereo[2 * i];
        });
    }
    ~TapCapture() { audio::EngineProbe(engine_).setOutputTap({}); }

    std::vector<std::int16_t> range(std::int64_t from, std::int64_t to) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::int16_t> out;
        for (std::int64_t f = std::max(from, base_); f < to && std::size_t(f - base_) < frames_.size(); ++f)
            out.push_back(frames_[std::size_t(f - base_)]);
        return out;
    }

private:
    audio::AudioEngine& engine_;
    mutable std::mutex mutex_;
    std::int64_t base_ = 0;
    std::vector<std::int16_t> frames_;
};

void waitFor(int msLong)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msLong)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct PlayResult {
    int holes = 0;
    int stretched = 0;
    int lostOrAdded = 0;
    double worstHoleMs = 0;
    double worstStretchMs = 0;
    bool mixerDiffers = false;
};

// Compares what the server played with what the mixer made.
PlayResult compare(const std::vector<Mark>& mixed, std::vector<Mark> played)
{
    PlayResult r;
    std::int64_t shortestGap = INT64_MAX;
    for (std::size_t i = 1; i < mixed.size(); ++i)
        shortestGap = std::min(shortestGap, mixed[i].start - mixed[i - 1].end);
    const auto tolerance = std::int64_t(kToleranceMs * kRate / 1000);
    // Holes: gaps shorter than any the mixer made; the mark is joined again.
    std::vector<Mark> joined;
    for (const Mark& m : played) {
        if (!joined.empty() && m.start - joined.back().end < shortestGap - tolerance) {
            ++r.holes;
            r.worstHoleMs = std::max(r.worstHoleMs, ms(double(m.start - joined.back().end)));
            joined.back().end = m.end;
        } else {
            joined.push_back(m);
        }
    }
    if (joined.size() != mixed.size()) {
        r.lostOrAdded = int(std::max(joined.size(), mixed.size()) - std::min(joined.size(), mixed.size()));
        return r;
    }
    for (std::size_t i = 1; i < mixed.size(); ++i) {
        const std::int64_t shift = (joined[i].start - joined[i - 1].start) - (mixed[i].start - mixed[i - 1].start);
        if (std::abs(shift) > tolerance) {
            ++r.stretched;
            r.worstStretchMs = std::max(r.worstStretchMs, ms(double(std::abs(shift))));
        }
    }
    return r;
}

bool sameMarks(const std::vector<Mark>& a, const std::vector<Mark>& b)
{
    if (a.size() != b.size() || a.empty())
        return false;
    const auto tolerance = std::int64_t(kToleranceMs * kRate / 1000);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs((a[i].start - a[0].start) - (b[i].start - b[0].start)) > tolerance ||
            std::abs((a[i].end - a[i].start) - (b[i].end - b[i].start)) > tolerance)
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int plays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const auto home = bench::headlessEnvironment();
    const char* driverEnv = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = driverEnv ? driverEnv : "";
    QApplication app(argc, argv);
    if (driver != "pulseaudio") {
        std::printf("bench_dropouts needs a sound server: run it through scripts/bench-pulse.sh\n");
        return 0;
    }
    // The recorder first: a low-latency client keeps the null sink running as a
    // sound card does.
    ServerRecording server;
    if (!server.start()) {
        std::printf("parec could not be started\n");
        return 1;
    }
    waitFor(300);
    audio::AudioEngine engine;
    engine.open(-1);
    ui::FormMain form(engine);
    form.show();
    waitFor(2500);  // the server starts a new stream late
    TapCapture tap(engine);

    const QString text = "PARIS CQ DE QX7RTV K U ";
    form.SpinEditSpeed->setValue(kWpm);
    form.SpinEditSeparation->setValue(1);
    form.SpinEditRpt->setValue(1);
    form.RadioButtonRptTxt->setChecked(true);
    form.EditText->setText(text);

    std::vector<Mark> reference;
    PlayResult total;
    int playsWhole = 0;
    int mixerDiffers = 0;
    int block = 0;
    std::size_t markCount = 0;
    for (int p = 0; p < plays; ++p) {
        const std::size_t recordedBefore = server.samples().size();
        const std::int64_t from = engine.now();
        form.BtnPlayText->click();
        block = audio::EngineProbe(engine).outputBlockFrames();
        waitFor(600);  // through the server's buffer, and a pause as a user makes
        const auto mixed = marks(tap.range(from, engine.now()));
        const auto all = server.samples();
        const auto played =
            marks(std::vector<std::int16_t>(all.begin() + std::ptrdiff_t(std::min(recordedBefore, all.size())), all.end()));
        if (reference.empty())
            reference = mixed;
        else if (!sameMarks(reference, mixed))
            ++mixerDiffers;
        const PlayResult r = compare(mixed, played);
        markCount += mixed.size();
        total.holes += r.holes;
        total.stretched += r.stretched;
        total.lostOrAdded += r.lostOrAdded;
        total.worstHoleMs = std::max(total.worstHoleMs, r.worstHoleMs);
        total.worstStretchMs = std::max(total.worstStretchMs, r.worstStretchMs);
        if (r.holes + r.stretched + r.lostOrAdded == 0)
            ++playsWhole;
    }
    std::printf("Dropouts through the sound server: \"%s\" at %d WPM, %d plays, %zu marks, device block %d frames "
                "(%.1f ms)\n",
                text.trimmed().toUtf8().constData(), kWpm, plays, markCount, block, ms(block));
    std::printf("  plays heard whole: %d of %d\n", playsWhole, plays);
    std::printf("  dropouts: %d (holes in marks %d, worst %.1f ms; stretched gaps %d, worst %.1f ms; marks lost or "
                "added %d)\n",
                total.holes + total.stretched + total.lostOrAdded, total.holes, total.worstHoleMs, total.stretched,
                total.worstStretchMs, total.lostOrAdded);
    std::printf("  plays whose mixer output differs from the first play's: %d\n", mixerDiffers);

    // The cost of the buffer: a Stop click to the last sound the server played.
    form.SpinEditSpeed->setValue(5);
    form.EditText->setText("T");
    std::vector<double> stops;
    for (int round = 0; round < 10; ++round) {
        const std::size_t before = server.samples().size();
        SteadyClock::time_point stopAt;
        QTimer::singleShot(600 + 17 * round, [&] {
            stopAt = SteadyClock::now();
            form.btnStop->click();
        });
        form.BtnPlayText->click();
        waitFor(800);
        const auto all = server.samples();
        std::int64_t last = -1;
        for (std::size_t i = before; i < all.size(); ++i)
            if (std::abs(int(all[i])) >= kThreshold)
                last = std::int64_t(i);
        if (last >= 0)
            stops.push_back(std::chrono::duration<double, std::milli>(server.playedAt(last) - stopAt).count());
    }
    const bench::Stats s = bench::stats(stops);
    std::printf("  Stop click to the last sound the server played: median %.1f ms, worst %.1f ms (%zu stops)\n",
                s.median, s.worst, s.count);
    return 0;
}
