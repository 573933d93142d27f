// Rendering to audio files: how many times faster than real time each format
// renders 10 minutes of 20 WPM random groups (one thread), side by side with
// ebook2cw (another Morse program, if installed) keying the same groups at the
// same rate and channels, and the peak resident memory while an hour, and a
// 64 MiB text file, are rendered.
#include "ProcessMemory.h"
#include "common/Random.h"
#include "render/AudioFormat.h"
#include "render/RenderJob.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sndfile.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

using namespace ditmora;

namespace {

// Reads the CPU time of all the process's threads; the render runs on one thread, so this matches
// the time spent rendering.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A monotonic clock, so wall times are not disturbed if the system time is changed during a run.
double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A source of random five-letter groups that lasts `minutes * 60` seconds of sound, so 10 gives
// 600 s.
render::RenderSource groups(double minutes)
{
    render::RenderSource source;
    source.kind = render::RenderSource::Kind::RandomSet;
    source.random.group = true;
    source.seconds = minutes * 60;
    return source;
}

render::RenderSettings at20Wpm()
{
    render::RenderSettings settings;
    settings.wpm = 20;
    // A fixed seed makes every render draw the same groups, so the figures from different runs can
    // be compared.
    settings.seed = 7;
    return settings;
}

void speed(const QString& folder, render::AudioFormat format)
{
    const QString path = folder + "/speed." + render::extensionOf(format);
    const double cpu0 = cpuSeconds();
    const double wall0 = wallSeconds();
    const render::RenderResult result = render::renderToFile(groups(10), at20Wpm(), path, format);
    const double cpu = cpuSeconds() - cpu0;
    const double wall = wallSeconds() - wall0;
    // `frames` counts output frames at 22050 per second. The ratio is seconds of sound per second
    // spent: for example 600 s of sound in 0.5 s of CPU prints 1200x.
    const double audio = double(result.frames) / 22050;
    std::printf("%-5s 10 min of 20 WPM groups: %6.2f s CPU, %6.2f s wall -> %6.0fx real time (CPU), %6.0fx (wall), "
                "%lld KiB file%s\n",
                render::extensionOf(format).toUtf8().constData(), cpu, wall, audio / cpu, audio / wall,
                static_cast<long long>(QFile(path).size() / 1024), result.ok() ? "" : "  FAILED");
    QFile::remove(path);
}

// Counts only child processes that have ended and been reaped. Taking the difference around a
// finished QProcess therefore gives the CPU time of that one run.
double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same five-letter groups, as text, for both programs.
QString groupText(int count)
{
    // Seeded the same way as the renders. `rng(26)` indexes the alphabet, and `trimmed` drops the
    // final space, so 200 groups make 1199 characters.
    Random rng(7);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString text;
    for (int g = 0; g < count; ++g) {
        for (int i = 0; i < 5; ++i)
            text += QLatin1Char(letters[rng(26)]);
        text += QLatin1Char(' ');
    }
    return text.trimmed();
}

double secondsOf(const QString& path)
{
    // Only the header is read, to get the length. A file that cannot be opened counts as 0
    // seconds, so its figure scores 0.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!f)
        return 0;
    sf_close(f);
    return double(info.frames) / info.samplerate;
}

// One run's result: seconds of sound, CPU and wall seconds, and file size in bytes. `timesCpu`
// returns 0 when no CPU time was measured, so a default Figure loses to any real run in
// `keepBest`.
struct Figure {
    double audio = 0;
    double cpu = 0;
    double wall = 0;
    qint64 bytes = 0;
    double timesCpu() const { return cpu > 0 ? audio / cpu : 0; }
};

Figure ours(const QString& folder, const QString& text, render::AudioFormat format, bool standard = false)
{
    const QString path = folder + "/ours." + render::extensionOf(format);
    render::RenderSettings settings = at20Wpm();
    settings.standardKeying = standard;
    const double cpu0 = cpuSeconds();
    const double wall0 = wallSeconds();
    // The text source is built in an immediately invoked lambda, so that `renderToFile` receives a
    // ready-made value.
    const render::RenderResult result = render::renderToFile(
        [&] {
            render::RenderSource s;
            s.text = text;
            return s;
        }(),
        settings, path, format);
    Figure f;
    f.cpu = cpuSeconds() - cpu0;
    f.wall = wallSeconds() - wall0;
    f.audio = double(result.frames) / 22050;
    f.bytes = QFile(path).size();
    QFile::remove(path);
    return f;
}

// ebook2cw at 22050 Hz (its files are always mono) and 20 WPM; `extra` picks
// its encoder and bitrate.
Figure theirs(const QString& folder, const QString& program, const QString& textFile, const QStringList& extra)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // Its diagnostics pass through to this terminal. Standard output is read below only to be
    // thrown away.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpu0 = childCpuSeconds();
    const double wall0 = wallSeconds();
    // The working directory is the temporary folder, so `-o theirs` writes `theirs0000` there. The
    // extension is picked below by whether `-O` (ogg) was passed; otherwise the output is mp3.
    p.start(program, QStringList{"-w", "20", "-s", "22050", "-o", "theirs"} + extra + QStringList{textFile});
    p.waitForFinished(-1);
    p.readAllStandardOutput();
    Figure f;
    f.cpu = childCpuSeconds() - cpu0;
    f.wall = wallSeconds() - wall0;
    const QString out = folder + (extra.contains("-O") ? "/theirs0000.ogg" : "/theirs0000.mp3");
    f.audio = secondsOf(out);
    f.bytes = QFile(out).size();
    QFile::remove(out);
    return f;
}

void sideBySide(const QString& folder)
{
    const QString program = QStandardPaths::findExecutable("ebook2cw");
    // About 10 minutes at 20 WPM.
    const QString text = groupText(200);
    const QString textFile = folder + "/groups.txt";
    {
        QFile f(textFile);
        f.open(QIODevice::WriteOnly);
        // ebook2cw reads the groups from this file as Latin-1 text followed by a newline.
        f.write(text.toLatin1() + "\n");
    }
    std::printf("\nThe same 200 five-letter groups at 20 WPM, 22050 Hz mono, times real time (CPU, best of 5;\n"
                "the runs alternate between the programs, so a busy spell weighs on both alike):\n");
    const struct {
        const char* name;
        QStringList args;
    } runs[] = {
        {"mp3 (its default 16 kbit/s)", {}},
        {"mp3 at 64 kbit/s", {"-b", "64"}},
        {"ogg", {"-O"}},
    };
    const std::vector<render::AudioFormat> formats = render::availableFormats();
    std::vector<Figure> mine(formats.size());
    // ebook2cw keys with 16-bit samples and standard (PARIS) timing; the
    // classic keying's 8-bit tone carries quantisation noise that Vorbis spends
    // bits and time on, so the same keying is shown as well.
    Figure mineStandardOgg;
    std::vector<Figure> other(std::size(runs));
    // Keeps whichever run was fastest by CPU. Since a default Figure scores 0, the first real run
    // always replaces it.
    const auto keepBest = [](Figure& top, const Figure& f) {
        if (f.timesCpu() > top.timesCpu())
            top = f;
    };
    // In each of the five rounds, every ditmora format runs first, then the standard-keying ogg,
    // then each ebook2cw run. When ebook2cw is missing, only ditmora's figures are gathered.
    for (int round = 0; round < 5; ++round) {
        for (std::size_t i = 0; i < formats.size(); ++i)
            keepBest(mine[i], ours(folder, text, formats[i]));
        keepBest(mineStandardOgg, ours(folder, text, render::AudioFormat::Ogg, true));
        if (!program.isEmpty())
            for (std::size_t i = 0; i < std::size(runs); ++i)
                keepBest(other[i], theirs(folder, program, textFile, runs[i].args));
    }
    for (std::size_t i = 0; i < formats.size(); ++i)
        std::printf("  ditmora  %-5s %7.0fx  (%.0f s of sound, %.2f s CPU, %lld KiB)\n",
                    render::extensionOf(formats[i]).toUtf8().constData(), mine[i].timesCpu(), mine[i].audio,
                    mine[i].cpu, static_cast<long long>(mine[i].bytes / 1024));
    std::printf("  ditmora  ogg, standard keying %7.0fx  (%.0f s of sound, %.2f s CPU, %lld KiB)\n",
                mineStandardOgg.timesCpu(), mineStandardOgg.audio, mineStandardOgg.cpu,
                static_cast<long long>(mineStandardOgg.bytes / 1024));
    if (program.isEmpty()) {
        std::printf("  ebook2cw is not installed: no side-by-side figures\n");
        return;
    }
    for (std::size_t i = 0; i < std::size(runs); ++i)
        std::printf("  ebook2cw %-28s %7.0fx  (%.0f s of sound, %.2f s CPU, %lld KiB)\n", runs[i].name,
                    other[i].timesCpu(), other[i].audio, other[i].cpu, static_cast<long long>(other[i].bytes / 1024));
}

void memory(const QString& folder, render::AudioFormat format)
{
    const QString path = folder + "/hour." + render::extensionOf(format);
    // After the reset, `VmHWM` holds the peak resident size during this render alone. The `VmRSS`
    // taken before it gives the baseline for the "above the start" figure.
    bench::resetPeak();
    const long before = bench::statusKiB("VmRSS");
    const double wall0 = wallSeconds();
    const render::RenderResult result = render::renderToFile(groups(60), at20Wpm(), path, format);
    std::printf("%-5s 60 min of groups: peak resident %ld KiB (%ld KiB above the start), %.1f s, file %lld KiB%s\n",
                render::extensionOf(format).toUtf8().constData(), bench::statusKiB("VmHWM"),
                bench::statusKiB("VmHWM") - before, wallSeconds() - wall0,
                static_cast<long long>(QFile(path).size() / 1024), result.ok() ? "" : "  FAILED");
    QFile::remove(path);
}

// A 64 MiB book: rendered as one text it would last for years, so the render is
// stopped after an hour of sound; memory must not have grown with the file.
void bigFile(const QString& folder, bool wordByWord)
{
    const QString book = folder + "/book.txt";
    {
        QFile f(book);
        f.open(QIODevice::WriteOnly);
        const QByteArray line = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890\n";
        // The line is 55 bytes and only whole lines are written, so the book holds 1,220,161
        // lines, 67,108,855 bytes, just under 64 MiB.
        for (qint64 written = 0; written + line.size() <= 64LL * 1024 * 1024; written += line.size())
            f.write(line);
    }
    render::RenderSource source;
    source.kind = render::RenderSource::Kind::File;
    source.path = book;
    source.wordByWord = wordByWord;
    std::atomic<bool> cancel{false};
    bench::resetPeak();
    const long before = bench::statusKiB("VmRSS");
    // The progress callback sets `cancel` once 3600 × 22050 = 79,380,000 frames (an hour of sound)
    // have been rendered. The render reads that flag through the pointer passed here.
    render::renderToFile(source, at20Wpm(), folder + "/book.wav", render::AudioFormat::Wav, &cancel,
                         [&](double, std::int64_t frames) {
                             if (frames >= 3600LL * 22050)
                                 cancel = true;
                         });
    std::printf("64 MiB text file (%s), first hour to WAV: peak resident %ld KiB (%ld KiB above the start)\n",
                wordByWord ? "word by word" : "as one text", bench::statusKiB("VmHWM"),
                bench::statusKiB("VmHWM") - before);
    QFile::remove(book);
}

}  // namespace

// `bench_render side-by-side` runs only the comparison with ebook2cw.
int main(int argc, char** argv)
{
    // The temporary folder and any files left in it are deleted when `dir` goes out of scope at
    // the end of `main`.
    QTemporaryDir dir;
    if (argc > 1 && std::strcmp(argv[1], "side-by-side") == 0) {
        sideBySide(dir.path());
        return 0;
    }
    for (render::AudioFormat f : render::availableFormats())
        speed(dir.path(), f);
    sideBySide(dir.path());
    memory(dir.path(), render::AudioFormat::Wav);
    // MP3 memory is measured only when that encoder is available; WAV is always measured.
    if (render::formatAvailable(render::AudioFormat::Mp3))
        memory(dir.path(), render::AudioFormat::Mp3);
    bigFile(dir.path(), false);
    // The same book, rendered once as one text and once word by word.
    bigFile(dir.path(), true);
    return 0;
}
