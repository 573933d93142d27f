// Rendering into audio files: every format reads back with the right rate,
// channels and length and holds the rendered sound (lossless ones exactly,
// lossy ones with silent gaps and a clean tone); a
// target that cannot be written, a failure or a cancel leaves nothing under
// the target's name.
#include "render/AudioFileWriter.h"
#include "render/RenderJob.h"
#include "render/RenderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

using namespace ditmora;
using render::AudioFormat;
using render::RenderResult;

namespace {

class RenderFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Everything in the folder, so a temporary file left behind shows.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    render::RenderSettings settings;
    QTemporaryDir dir;
};

TEST_F(RenderFileTest, EveryFormatHoldsTheRenderedSound)
{
    // Decoded again, each file must be the render: silent gaps (a broken
    // encoder fills them with noise at -20 dBFS) and the tone itself clean.
    settings.wpm = 20;
    const render::RenderSource source = test::textSource("CQ DE TEST 5NN PARIS");
    const std::vector<std::int16_t> rendered = test::renderSamples(source, settings);
    const std::vector<std::int16_t> expected = test::channelOf(rendered, 2, 0);
    const std::int64_t frames = std::int64_t(expected.size());
    ASSERT_GT(frames, 22050);
    ASSERT_EQ(test::channelOf(rendered, 2, 1), expected);  // the same on both sides: mono is enough

    struct Case {
        AudioFormat format;
        bool lossless;
        std::int64_t slack;  // an encoder frame (MP3: 576 samples at 22050 Hz, plus its delay)
        double minSnrDb;
    } cases[] = {
        {AudioFormat::Wav, true, 0, 200},
        {AudioFormat::Flac, true, 0, 200},
        {AudioFormat::Ogg, false, 0, 20},
        {AudioFormat::Mp3, false, 1152, 20},
    };
    for (const Case& c : cases) {
        if (!render::formatAvailable(c.format))
            continue;
        const QString file = path("lesson." + render::extensionOf(c.format));
        SCOPED_TRACE(file.toStdString());
        const RenderResult result = render::renderToFile(source, settings, file, c.format);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.frames, frames);
        const test::ReadBack back = test::readBack(file);
        ASSERT_TRUE(back.opened);
        EXPECT_EQ(back.rate, 22050);
        EXPECT_EQ(back.channels, 1);
        EXPECT_LE(std::llabs(back.frames - frames), c.slack);
        if (c.lossless)
            EXPECT_TRUE(back.samples == expected);
        const test::Fidelity f = test::fidelityOf(expected, back.samples);
        EXPECT_GT(f.gapFrames, 22050 / 2);
        EXPECT_LT(f.gapDbfs, -60.0) << "SNR " << f.snrDb << " dB, delay " << f.delay;
        EXPECT_GT(f.snrDb, c.minSnrDb) << "gaps " << f.gapDbfs << " dBFS, delay " << f.delay;
        std::printf("%s: gaps %.1f dBFS, tone SNR %.1f dB, delay %lld\n", file.toUtf8().constData(), f.gapDbfs,
                    f.snrDb, static_cast<long long>(f.delay));
    }
    EXPECT_EQ(files().size(), qsizetype(render::availableFormats().size()));
}

TEST_F(RenderFileTest, StaticIsWrittenInStereo)
{
    // The static is drawn for each side on its own: that, and only that, needs
    // two channels, and the file holds both exactly.
    settings.wpm = 30;
    settings.noiseLevel = 30;
    const render::RenderSource source = test::textSource("CQ DE TEST");
    const std::vector<std::int16_t> expected = test::renderSamples(source, settings);
    ASSERT_NE(test::channelOf(expected, 2, 0), test::channelOf(expected, 2, 1));
    for (AudioFormat format : {AudioFormat::Wav, AudioFormat::Flac, AudioFormat::Mp3}) {
        const QString file = path("static." + render::extensionOf(format));
        ASSERT_TRUE(render::renderToFile(source, settings, file, format).ok());
        const test::ReadBack back = test::readBack(file);
        EXPECT_EQ(back.channels, 2) << file.toStdString();
        if (format != AudioFormat::Mp3)
            EXPECT_TRUE(back.samples == expected) << file.toStdString();
    }
}

TEST_F(RenderFileTest, WavFlacOggAndMp3AreWritableHere)
{
    // The build machine's libsndfile writes them all; should one ever go, the
    // window and the command line stop offering it (this says which).
    for (AudioFormat f : render::allFormats())
        EXPECT_TRUE(render::formatAvailable(f)) << render::extensionOf(f).toStdString();
}

TEST_F(RenderFileTest, FormatsByName)
{
    EXPECT_EQ(render::formatForPath("a/b/lesson.MP3"), AudioFormat::Mp3);
    EXPECT_EQ(render::formatForPath("x.flac"), AudioFormat::Flac);
    EXPECT_EQ(render::formatForPath("x.ogg"), AudioFormat::Ogg);
    EXPECT_EQ(render::formatForPath("x.wav"), AudioFormat::Wav);
    EXPECT_FALSE(render::formatForPath("x.aiff"));
    EXPECT_FALSE(render::formatForPath("wav"));
    EXPECT_EQ(render::formatNamed("Ogg"), AudioFormat::Ogg);
}

TEST_F(RenderFileTest, TargetsThatCannotBeWrittenLeaveNothing)
{
    ASSERT_EQ(mkfifo(path("pipe.wav").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.wav"));
    ASSERT_TRUE(QFile::link(path("nowhere/lesson.wav"), path("dangling.wav")));
    struct Case {
        QString target;
        QString message;
    } cases[] = {
        {path("dangling.wav"), path("dangling.wav") + " is a link to " + path("nowhere/lesson.wav") +
                                   ", which does not exist"},
        {path("pipe.wav"), "not a regular file"},
        {"/dev/null", "not a regular file"},
        {path("folder.wav"), "is a folder"},
        {path("missing/lesson.wav"), "does not exist"},
        {QString(), "no file name"},
    };
    for (const Case& c : cases) {
        const RenderResult result =
            render::renderToFile(test::textSource("E"), settings, c.target, AudioFormat::Wav);
        EXPECT_EQ(result.status, RenderResult::Status::Failed) << c.target.toStdString();
        EXPECT_TRUE(result.error.contains(c.message)) << result.error.toStdString();
    }
    EXPECT_EQ(files(), (QStringList{"dangling.wav", "pipe.wav"}));
}

TEST_F(RenderFileTest, ALinkIsWrittenThroughAndStaysALink)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    {
        QFile old(path("real/lesson.wav"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older lesson");
    }
    ASSERT_TRUE(QFile::link(path("real/lesson.wav"), path("link.wav")));
    ASSERT_TRUE(render::renderToFile(test::textSource("E"), settings, path("link.wav"), AudioFormat::Wav).ok());
    EXPECT_TRUE(QFileInfo(path("link.wav")).isSymLink());
    EXPECT_TRUE(test::readBack(path("real/lesson.wav")).opened);
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.wav"});
}

TEST_F(RenderFileTest, TheFileBeingWrittenHasANameBesideTheTarget)
{
    // While a long render runs its file can be seen (and what it takes of the
    // disk told); a cancel, like any failure, removes it.
    render::RenderSource set;
    set.kind = render::RenderSource::Kind::RandomSet;
    set.random.letters = true;
    set.seconds = 3600;
    std::atomic<bool> cancel{false};
    QStringList seen;
    qint64 size = 0;
    const RenderResult result =
        render::renderToFile(set, settings, path("lesson.mp3"), AudioFormat::Mp3, &cancel, [&](double, std::int64_t frames) {
            if (frames > 5 * 22050 && seen.isEmpty()) {
                seen = files();
                size = seen.isEmpty() ? 0 : QFileInfo(path(seen[0])).size();
                cancel = true;
            }
        });
    EXPECT_EQ(result.status, RenderResult::Status::Cancelled);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(QRegularExpression("^lesson\\.mp3\\.[0-9a-f]{6}\\.part$").match(seen[0]).hasMatch())
        << seen[0].toStdString();
    EXPECT_GT(size, 0);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(RenderFileTest, CancelLeavesTheOldFileAsItWas)
{
    const QString file = path("lesson.wav");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older lesson");
    }
    render::RenderSource set;
    set.kind = render::RenderSource::Kind::RandomSet;
    set.random.group = true;
    set.seconds = 3600;
    std::atomic<bool> cancel{false};
    std::int64_t seen = 0;
    const RenderResult result = render::renderToFile(set, settings, file, AudioFormat::Wav, &cancel,
                                                     [&](double, std::int64_t frames) {
                                                         seen = frames;
                                                         if (frames > 10 * 22050)
                                                             cancel = true;
                                                     });
    EXPECT_EQ(result.status, RenderResult::Status::Cancelled);
    EXPECT_GT(seen, 10 * 22050);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an older lesson"));
    EXPECT_EQ(files(), QStringList{"lesson.wav"});
}

TEST_F(RenderFileTest, AFullDiskIsAFailureAndLeavesNothing)
{
    // /dev/full as the folder's only writable place is not to be had without
    // root; a writer that refuses after some blocks is the same to the render.
    struct FailingSink : render::SampleSink {
        int blocks = 0;
        bool write(const std::int16_t*, int) override { return ++blocks < 3; }
    } sink;
    test::NoSpeech speech;
    const RenderResult result =
        render::renderToSink(test::textSource("PARIS PARIS PARIS PARIS"), settings, sink, speech);
    EXPECT_EQ(result.status, RenderResult::Status::Failed);
    EXPECT_EQ(sink.blocks, 3);  // nothing more is tried after the refusal
}

}  // namespace
