#include "render/RenderCommand.h"

#include "settings/DataFolder.h"
#include "player/TextFileReader.h"
#include "render/RenderArguments.h"
#include "render/RenderEstimate.h"
#include "render/RenderJob.h"
#include "render/TerminalText.h"
#include "settings/SettingsFile.h"

#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace ditmora::render {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int)
{
    interrupted.store(true);
}

// Ctrl+C, a closed terminal or a kill end the render like Cancel: the
// temporary file is removed, nothing is left under the target's name.
class InterruptGuard {
public:
    InterruptGuard()
    {
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i)
            sigaction(kSignals[i], &action, &old_[i]);
    }
    ~InterruptGuard()
    {
        for (int i = 0; i < 3; ++i)
            sigaction(kSignals[i], &old_[i], nullptr);
    }

private:
    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction old_[3] {};
};

// One line per message, whatever the values in it hold.
void say(const std::string& line)
{
    std::fputs(("ditmora render: " + oneLine(line) + "\n").c_str(), stderr);
}

std::string clock(std::int64_t frames)
{
    return clockOf(frames).toStdString();
}

// Standard input as text, at most as much as a text file may hold.
bool readStdin(QString& text, std::string& error)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        error = "standard input cannot be read";
        return false;
    }
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = in.read(1 << 16);
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > player::TextFileReader::kSizeLimit) {
            error = "standard input holds more than 64 MiB of text";
            return false;
        }
    }
    // Line ends as in a file; a text that is not UTF-8 is taken as Latin-1.
    bytes.replace("\r\n", "\n");
    while (bytes.endsWith('\n'))
        bytes.chop(1);
    text = player::TextFileReader::decodeRow(bytes);
    if (text.isEmpty()) {
        error = "standard input holds no text";
        return false;
    }
    return true;
}

// The progress line on a terminal, for renders that take more than a moment.
class ProgressLine {
public:
    ProgressLine(bool shown, const RenderEstimate& estimate, AudioFormat format, int channels)
        : shown_(shown), estimate_(estimate), format_(format), channels_(channels)
    {
        since_.start();
    }
    ~ProgressLine()
    {
        if (drawn_)
            std::fputs("\n", stderr);
    }

    void update(double fraction, std::int64_t frames)
    {
        if (!shown_ || since_.elapsed() < kDelayMs || since_.elapsed() < nextMs_)
            return;
        nextMs_ = since_.elapsed() + kEveryMs;
        // The length worked out beforehand, and the file it makes.
        std::string planned = " of sound";
        if (estimate_.known)
            planned = " of about " + clock(estimate_.frames) + " of sound, a file of about " +
                      sizeOf(expectedFileBytes(format_, estimate_.frames, channels_)).toStdString();
        std::fprintf(stderr, "\rditmora render: %3d%%  %s%s ", int(fraction * 100), clock(frames).c_str(),
                     planned.c_str());
        std::fflush(stderr);
        drawn_ = true;
    }

private:
    static constexpr qint64 kDelayMs = 2000;
    static constexpr qint64 kEveryMs = 250;
    bool shown_;
    const RenderEstimate& estimate_;
    AudioFormat format_;
    int channels_;
    bool drawn_ = false;
    qint64 nextMs_ = 0;
    QElapsedTimer since_;
};

}  // namespace

morse::StandardSpeed savedKochSpeed()
{
    // Only read: a render never creates the program's folder or its files.
    const QString base = app::UserDataFolder();
    const settings::IniFile ini =
        base.isEmpty() ? settings::IniFile() : settings::SettingsFile(app::settingsPath(base + "ditmora/")).read();
    return course::readCourseSettings(ini).speed;
}

int runRenderCommand(const std::vector<std::string>& args)
{
    RenderArguments parsed = parseRenderArguments(args, isatty(STDIN_FILENO) != 0, savedKochSpeed());
    if (parsed.help) {
        std::fputs(renderHelpText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!parsed.error.empty()) {
        say(parsed.error);
        return 2;
    }
    if (parsed.fromStdin) {
        std::string error;
        if (!readStdin(parsed.source.text, error)) {
            say(error);
            return 1;
        }
    }

    InterruptGuard guard;
    RenderResult result;
    {
        RenderEstimate estimate;
        ProgressLine line(!parsed.quiet && isatty(STDERR_FILENO), estimate, parsed.format,
                          channelsFor(parsed.settings));
        result = renderToFile(parsed.source, parsed.settings, parsed.output, parsed.format, &interrupted,
                              [&line](double fraction, std::int64_t frames) { line.update(fraction, frames); },
                              &estimate);
    }
    switch (result.status) {
    case RenderResult::Status::Done:
        if (!parsed.quiet)
            say("wrote " + parsed.output.toStdString() + " (" + clock(result.frames) + ")");
        return 0;
    case RenderResult::Status::Cancelled:
        say("interrupted; nothing was written");
        return 130;
    case RenderResult::Status::Failed:
        break;
    }
    say(result.error.toStdString());
    return 1;
}

}  // namespace ditmora::render
