// Rendering into audio files: every format reads back with the right rate,
// channels and length; the lossless ones hold exactly the rendered samples; a
// target that cannot be written, a failure or a cancel leaves nothing under
// the target's name.
#include "render/AudioFileWriter.h"
#include "render/RenderJob.h"
#include "render/RenderFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST_F(RenderFileTest, EveryFormatReadsBack)
{
    settings.wpm = 30;
    const render::RenderSource source = test::textSource("CQ DE TEST 5NN");
    const std::vector<std::int16_t> expected = test::renderSamples(source, settings);
    const std::int64_t frames = std::int64_t(expected.size() / 2);
    ASSERT_GT(frames, 22050);

    struct Case {
        AudioFormat format;
        bool lossless;
        std::int64_t slack;  // an encoder frame (MP3: 576 samples at 22050 Hz, plus its delay)
    } cases[] = {
        {AudioFormat::Wav, true, 0},
        {AudioFormat::Flac, true, 0},
        {AudioFormat::Ogg, false, 0},
        {AudioFormat::Mp3, false, 1152},
    };
    for (const Case& c : cases) {
        if (!render::formatAvailable(c.format))
            continue;
        const QString file = path("lesson." + render::extensionOf(c.format));
        const RenderResult result = render::renderToFile(source, settings, file, c.format);
        ASSERT_TRUE(result.ok()) << file.toStdString() << ": " << result.error.toStdString();
        EXPECT_EQ(result.frames, frames);
        const test::ReadBack back = test::readBack(file);
        ASSERT_TRUE(back.opened) << file.toStdString();
        EXPECT_EQ(back.rate, 22050);
        EXPECT_EQ(back.channels, 2);
        EXPECT_LE(std::llabs(back.frames - frames), c.slack) << file.toStdString();
        if (c.lossless)
            EXPECT_TRUE(back.samples == expected) << file.toStdString();
    }
    EXPECT_EQ(files().size(), qsizetype(render::availableFormats().size()));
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
    struct Case {
        QString target;
        QString message;
    } cases[] = {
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
    EXPECT_EQ(files(), QStringList{"pipe.wav"});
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
