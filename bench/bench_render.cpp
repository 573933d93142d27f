// Rendering to audio files: how many times faster than real time each format
// renders 10 minutes of 20 WPM random groups (one thread), and the peak
// resident memory while an hour, and a 64 MiB text file, are rendered.
#include "ProcessMemory.h"
#include "render/AudioFormat.h"
#include "render/RenderJob.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <ctime>

using namespace ditmora;

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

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
    const double audio = double(result.frames) / 22050;
    std::printf("%-5s 10 min of 20 WPM groups: %6.2f s CPU, %6.2f s wall -> %6.0fx real time (CPU), %6.0fx (wall), "
                "%lld KiB file%s\n",
                render::extensionOf(format).toUtf8().constData(), cpu, wall, audio / cpu, audio / wall,
                static_cast<long long>(QFile(path).size() / 1024), result.ok() ? "" : "  FAILED");
    QFile::remove(path);
}

void memory(const QString& folder, render::AudioFormat format)
{
    const QString path = folder + "/hour." + render::extensionOf(format);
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

int main()
{
    QTemporaryDir dir;
    for (render::AudioFormat f : render::availableFormats())
        speed(dir.path(), f);
    memory(dir.path(), render::AudioFormat::Wav);
    if (render::formatAvailable(render::AudioFormat::Mp3))
        memory(dir.path(), render::AudioFormat::Mp3);
    bigFile(dir.path(), false);
    bigFile(dir.path(), true);
    return 0;
}
