// What a render is known to be before it is made: its length (which chooses
// the WAV container and is weighed against the free space), whether it has
// anything to key, and the channels it needs.
#include "render/AudioFileWriter.h"
#include "render/RenderEstimate.h"
#include "render/RenderFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ditmora;
using render::AudioFormat;

namespace {

// Checks what the render code predicts before rendering against what it does. One test renders
// each case into a memory sink with silent speech and compares the frame count with the estimate.
// The others cover keyed counts for text with nothing to send, the frame count at which a WAV
// becomes RF64, a long-expected WAV that stays short, free-space messages, clock and size strings,
// and the channel count. The two builders here give classic settings from a speed, and standard
// keying layered on the same speed. Tests that write files use their own temporary folder.
render::RenderSettings classic(int wpm)
{
    render::RenderSettings s;
    s.wpm = wpm;
    return s;
}

// Standard keying keeps wpm as the character speed and adds effectiveWpm, so the cases below cover
// both timing paths.
render::RenderSettings standard(int wpm, double effective)
{
    render::RenderSettings s = classic(wpm);
    s.standardKeying = true;
    s.effectiveWpm = effective;
    return s;
}

TEST(RenderEstimate, TextsComeOutAsLongAsEstimated)
{
    QTemporaryDir dir;
    const QString book = dir.filePath("book.txt");
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Forty identical lines, so the file case is long enough that small per-character errors
        // in the estimate would add up.
        for (int i = 0; i < 40; ++i)
            f.write("The quick brown fox jumps over the lazy dog 1234567890, \xc3\xa4 \xe6\x97\xa5?\n");
    }
    // The settings below each change one thing the estimate has to model: repeats per character,
    // repeats per text with wider separation, and separation alone at a slow speed.
    render::RenderSettings eachChar = classic(25);
    eachChar.eachChar = true;
    eachChar.repeats = 3;
    render::RenderSettings repeated = standard(25, 15);
    repeated.repeats = 3;
    repeated.separation = 3;
    render::RenderSettings wide = classic(12);
    wide.separation = 4;
    render::RenderSource file;
    file.kind = render::RenderSource::Kind::File;
    file.path = book;
    // A copy of the file source, read word by word instead of as a whole.
    render::RenderSource words = file;
    words.wordByWord = true;
    struct Case {
        const char* name;
        render::RenderSource source;
        render::RenderSettings settings;
    } cases[] = {
        {"classic", test::textSource("CQ CQ DE TEST 5NN = 73 ?"), classic(20)},
        {"standard", test::textSource("PARIS PARIS 73"), standard(25, 15)},
        {"each char", test::textSource("ABC 12"), eachChar},
        {"repeats", test::textSource("CQ DE TEST"), repeated},
        {"separation", test::textSource("A B C D E F"), wide},
        {"file", file, classic(30)},
        {"file in words", words, standard(30, 20)},
    };
    // Each case is rendered first, so the comparison is against frames actually produced rather
    // than a formula.
    for (const Case& c : cases) {
        test::MemorySink sink;
        test::NoSpeech speech;
        ASSERT_TRUE(render::renderToSink(c.source, c.settings, sink, speech).ok()) << c.name;
        const render::RenderEstimate e = render::estimateRender(c.source, c.settings);
        ASSERT_TRUE(e.known) << c.name;
        EXPECT_GT(e.keyed, 0) << c.name;
        // The estimate may run up to 2% short or 5% long. For example, 1,000,000 rendered frames
        // accept an estimate between 980,001 and 1,049,999.
        const double ratio = double(e.frames) / double(sink.frames());
        EXPECT_GT(ratio, 0.98) << c.name << ": " << e.frames << " estimated, " << sink.frames() << " rendered";
        EXPECT_LT(ratio, 1.05) << c.name << ": " << e.frames << " estimated, " << sink.frames() << " rendered";
    }
}

TEST(RenderEstimate, NothingToKey)
{
    for (const QString& text : {QString("   "), QString("#%^*~"), QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"),
                                QString::fromLatin1("\xff\xfe")}) {
        const render::RenderEstimate e = render::estimateRender(test::textSource(text), classic(20));
        EXPECT_EQ(e.keyed, 0) << text.toStdString();
    }
    // Lower case letters that upper-case into Morse letters are keyed.
    EXPECT_GT(render::estimateRender(test::textSource(QString::fromUtf8("\xc4\xb1")), classic(20)).keyed, 0);
}

TEST(RenderEstimate, TheWavContainerFollowsTheLength)
{
    // 16-bit mono: a plain WAV holds about 27 hours; RF64 is chosen from half
    // that on, so an estimate that falls short still fits.
    constexpr std::int64_t kHour = 3600LL * 22050;
    struct Case {
        std::int64_t frames;
        int channels;
        bool rf64;
    } cases[] = {
        {10 * kHour, 1, false}, {13 * kHour, 1, false}, {14 * kHour, 1, true}, {15 * kHour, 2, true},
        {6 * kHour, 2, false},  {7 * kHour, 2, true},   {0, 1, false},
    };
    // kHour is 3600 × 22050 = 79,380,000 frames, or about 159 MB an hour at 16-bit mono. The
    // switch falls at about 13.5 hours, so 13 h stays plain and 14 h is RF64. Stereo doubles the
    // bytes, so 6 h stays plain and 7 h is RF64.
    for (const Case& c : cases)
        EXPECT_EQ(render::wavNeedsRf64(c.frames, c.channels), c.rf64) << c.frames / kHour << " h, " << c.channels;
    // Only WAV changes with the length; FLAC keeps its format even at 40 hours.
    EXPECT_NE(render::sndfileFormatFor(AudioFormat::Wav, 14 * kHour, 1), render::sndfileFormat(AudioFormat::Wav));
    EXPECT_EQ(render::sndfileFormatFor(AudioFormat::Flac, 40 * kHour, 1), render::sndfileFormat(AudioFormat::Flac));
}

TEST(RenderEstimate, AWavExpectedLongReadsBackExactly)
{
    // Opened as RF64 for a long render; one that stays short is written as the
    // plain WAV every player reads, with the same samples.
    QTemporaryDir dir;
    const QString file = dir.filePath("long.wav");
    const std::vector<std::int16_t> rendered = test::renderSamples(test::textSource("PARIS"), classic(30));
    render::AudioFileWriter writer;
    // The expected length is 20 hours, past the RF64 threshold, while the samples written are a
    // few seconds of PARIS.
    ASSERT_TRUE(writer.open(file, AudioFormat::Wav, 1, 20LL * 3600 * 22050)) << writer.error().toStdString();
    ASSERT_TRUE(writer.write(rendered.data(), int(rendered.size() / 2)));
    ASSERT_TRUE(writer.commit()) << writer.error().toStdString();
    const test::ReadBack back = test::readBack(file);
    ASSERT_TRUE(back.opened);
    EXPECT_EQ(back.channels, 1);
    // The file is read back as mono and matched against the render's left channel.
    EXPECT_EQ(back.samples, test::channelOf(rendered, 2, 0));
}

TEST(RenderEstimate, FreeSpaceAndSizes)
{
    EXPECT_TRUE(render::spaceProblem(1000, 2000, "/x").isEmpty());
    // A free-space value of -1 means unknown, which is the same value freeBytesIn returns for a
    // missing folder below.
    EXPECT_TRUE(render::spaceProblem(1000, -1, "/x").isEmpty());  // not known: not refused
    EXPECT_EQ(render::spaceProblem(380'000'000'000LL, 80'000'000'000LL, "/data").toStdString(),
              "the file would take about 380 GB, but /data has only 80 GB free");
    EXPECT_GT(render::freeBytesIn(QDir::tempPath()), 0);
    EXPECT_EQ(render::freeBytesIn("/no/such/folder"), -1);
    // 22050 × 125 frames is 125 s, shown as 2:05. 3725 s is 1 h 2 min 5 s, so the hour field
    // appears only when it is needed.
    EXPECT_EQ(render::clockOf(22050 * 125), "2:05");
    EXPECT_EQ(render::clockOf(22050LL * 3725), "1:02:05");
    // Sizes use decimal units: 1,400,000,000 bytes becomes 1.4 GB, and anything below a kilobyte
    // is given in bytes.
    EXPECT_EQ(render::sizeOf(1'400'000'000), "1.4 GB");
    EXPECT_EQ(render::sizeOf(999), "999 bytes");
}

TEST(RenderEstimate, MonoUnlessTheStaticMakesTwoSides)
{
    render::RenderSettings s;
    EXPECT_EQ(render::channelsFor(s), 1);
    s.randomPitch = true;
    s.speakNames = true;
    EXPECT_EQ(render::channelsFor(s), 1);
    // Only the noise level moves the render to two channels; random pitch and spoken names leave
    // it mono.
    s.noiseLevel = 1;
    EXPECT_EQ(render::channelsFor(s), 2);
}

}  // namespace
