// Spoken names through the real window (offscreen), the real espeak-ng engine and
// the real audio engine on SDL's dummy driver: what is heard is read back from
// the mixer, and where each voice placed its sound from the voices themselves.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "ui/Lifecycle.h"
#include "audio/EngineTestSupport.h"
#include "audio/SpeechVoice.h"
#include "player/ItemPlayer.h"
#include "speech/Speech.h"
#include "speech/Timeline.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"
#include "ui/FormMain.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ditmora;
using test::Timeline;
using test::ToneRecorder;

namespace {

constexpr int kFastWpm = 45;
constexpr std::int64_t kFramesPerMs = 22050 / 1000;

class SpeechFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        if (!form->speech->available())
            GTEST_SKIP() << "no espeak-ng English voice data on this machine";
        form->show();
        // The start-up's device set-up retires whatever speaks before it.
        ASSERT_TRUE(test::waitUntil([&] { return form->lifecycle->startupDone(); }));
        form->SpinEditSpeed->setValue(kFastWpm);
        form->chkVoice->setChecked(true);
        recorder = std::make_unique<ToneRecorder>(engine);
        timeline = std::make_unique<Timeline>(engine);
    }
    void TearDown() override
    {
        timeline.reset();
        recorder.reset();
        form.reset();
    }

    void play(const QString& text)
    {
        form->EditText->setText(text);
        form->BtnPlayText->click();  // returns when the run has ended
        // Let what was placed last be heard and sampled.
        test::waitUntil([&] { return !engine.speech().sounding() && !engine.tone().busy(); });
        QElapsedTimer t;
        t.start();
        test::waitUntil([&] { return t.elapsed() > 100; });
    }

    // Bursts of sound that lie inside [from, to).
    std::vector<ToneRecorder::Burst> burstsIn(std::int64_t from, std::int64_t to) const
    {
        std::vector<ToneRecorder::Burst> out;
        for (const auto& b : recorder->bursts())
            if (b.start >= from && b.end <= to)
                out.push_back(b);
        return out;
    }

    bool heardInside(const Timeline::Span& span) const
    {
        for (const auto& b : recorder->bursts())
            if (b.start < span.end && b.end > span.start)
                return true;
        return false;
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
    std::unique_ptr<ToneRecorder> recorder;
    std::unique_ptr<Timeline> timeline;
};

TEST_F(SpeechFlowTest, EachCharSaysTheNameBeforeEveryCharacterAndNeverOverTheTone)
{
    form->RadioButtonRptChar->setChecked(true);
    // No pause after a character: the next name follows the tone's tail at once.
    form->SpinEditSeparation->setValue(0);
    play("ab");

    const auto spans = timeline->spans();
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_TRUE(spans[0].speech);
    EXPECT_FALSE(spans[1].speech);
    EXPECT_TRUE(spans[2].speech);
    EXPECT_FALSE(spans[3].speech);
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].start, spans[i - 1].end) << "span " << i << " starts inside the one before";
    for (const auto& span : spans)
        if (span.speech)
            EXPECT_TRUE(heardInside(span)) << "the name was placed but never sounded";

    // Outside the speech only the tones sound: A's two elements, then B's four.
    EXPECT_EQ(burstsIn(spans[0].end, spans[2].start).size(), 2u);
    EXPECT_EQ(burstsIn(spans[2].end, spans[3].end + 1000).size(), 4u);
    // Nothing sounds before the first name.
    EXPECT_TRUE(burstsIn(0, spans[0].start).empty());
}

// A name sounds as loud as the tone at the same volume: the RMS over the spoken
// part within 3 dB of the RMS of a held tone, and no sample at full scale.
TEST_F(SpeechFlowTest, NamesAreAsLoudAsTheToneWithoutClipping)
{
    test::TapRecorder tap;
    audio::EngineProbe(engine).setOutputTap(tap.tap());
    engine.setMasterGain(65535, 65535);  // unity: anything clipped shows as full scale
    form->RadioButtonRptChar->setChecked(true);
    play("mq5");

    const auto left = [&](const Timeline::Span& span) {
        std::vector<double> out;
        for (const auto& f : tap.framesIn(span.start, span.end))
            out.push_back(f ? double(f->first) : 0.0);
        return out;
    };
    const auto dB = [](const std::vector<double>& v, std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i)
            sum += v[i] * v[i];
        return 10.0 * std::log10(sum / double(std::max<std::size_t>(1, to - from)));
    };

    const auto spans = timeline->spans();
    ASSERT_EQ(spans.size(), 6u);
    // The tone: the steady middle of the first dash of "M" (its sound up to the
    // first silence longer than a sine's zero crossing).
    const auto m = left(spans[1]);
    std::size_t dashStart = 0;
    while (dashStart < m.size() && m[dashStart] == 0.0)
        ++dashStart;
    std::size_t dashEnd = dashStart, zeros = 0;
    while (dashEnd < m.size() && zeros < 40)
        zeros = m[dashEnd++] == 0.0 ? zeros + 1 : 0;
    const std::size_t dash = dashEnd - zeros - dashStart;
    ASSERT_GT(dash, std::size_t(1000)) << "no dash found";
    const double toneDb = dB(m, dashStart + dash / 5, dashStart + dash * 4 / 5);

    for (std::size_t i = 0; i < spans.size(); i += 2) {
        ASSERT_TRUE(spans[i].speech);
        const auto speech = left(spans[i]);
        double peak = 0.0;
        for (double v : speech)
            peak = std::max(peak, std::abs(v));
        // The spoken part: from the first to the last sample above 1 % of the peak.
        std::size_t from = 0, to = speech.size();
        while (from < to && std::abs(speech[from]) < peak / 100)
            ++from;
        while (to > from && std::abs(speech[to - 1]) < peak / 100)
            --to;
        const double level = dB(speech, from, to) - toneDb;
        EXPECT_GE(level, -3.0) << "name " << i / 2 << " is " << -level << " dB below the tone";
        EXPECT_LE(level, 3.0) << "name " << i / 2 << " is " << level << " dB above the tone";
        EXPECT_LT(peak, 32767.0) << "name " << i / 2 << " reached full scale";
    }
}

TEST_F(SpeechFlowTest, EachCharRepeatSaysTheNameBeforeEveryRepetition)
{
    form->RadioButtonRptChar->setChecked(true);
    form->SpinEditRpt->setValue(2);
    play("e");
    const auto spans = timeline->spans();
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_TRUE(spans[0].speech && !spans[1].speech && spans[2].speech && !spans[3].speech);
}

TEST_F(SpeechFlowTest, WholeTextSaysOneSentenceBeforeAShortText)
{
    play("sos");
    const auto spans = timeline->spans();
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_TRUE(spans[0].speech);
    for (size_t i = 1; i < spans.size(); ++i) {
        EXPECT_FALSE(spans[i].speech);
        EXPECT_GE(spans[i].start, spans[i - 1].end);
    }
    // Three names take far longer than one.
    EXPECT_GT(spans[0].end - spans[0].start, 700 * kFramesPerMs);
}

TEST_F(SpeechFlowTest, TextsWithoutAnythingToSaySpeakNothing)
{
    struct Case {
        const char* text;
        bool eachChar;
    };
    const Case cases[] = {
        {"abcdefg", false},  // seven characters: no sentence
        {"<", false},        // a sentence of one space is not said
        {"<", true},         // no Morse code: skipped, so not spoken
        {"  ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.eachChar ? " / Each Char" : " / Whole Text"));
        (c.eachChar ? form->RadioButtonRptChar : form->RadioButtonRptTxt)->setChecked(true);
        play(c.text);
        EXPECT_TRUE(timeline->speechSpans().empty());
    }
}

TEST_F(SpeechFlowTest, NoNamesWithoutVoice)
{
    form->chkVoice->setChecked(false);
    form->RadioButtonRptChar->setChecked(true);
    play("ab");
    EXPECT_TRUE(timeline->speechSpans().empty());
    EXPECT_EQ(timeline->spans().size(), 2u);
}

TEST_F(SpeechFlowTest, SpeechPlaysAtTheSetVolume)
{
    form->TrackBarVolume->setValue(0);
    form->StopRequested = false;
    form->speech->SpeakText("alpha");
    ASSERT_EQ(timeline->speechSpans().size(), 1u);
    EXPECT_FALSE(heardInside(timeline->speechSpans()[0]));

    form->TrackBarVolume->setValue(form->TrackBarVolume->maximum());
    form->speech->SpeakText("bravo");
    ASSERT_EQ(timeline->speechSpans().size(), 2u);
    EXPECT_TRUE(heardInside(timeline->speechSpans()[1]));
}

TEST_F(SpeechFlowTest, SpeakTextReturnsOnceTheLastSampleIsDue)
{
    form->StopRequested = false;
    form->speech->SpeakText("alpha");
    const auto spans = timeline->speechSpans();
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_FALSE(engine.speech().sounding());
    // Nothing placed from now on can start before the end of the speech.
    EXPECT_GE(engine.now() + audio::kLatencyFrames, spans[0].end);
}

TEST_F(SpeechFlowTest, StopDuringALongSentenceEndsTheWaitAtOnce)
{
    QString sentence;
    for (int i = 0; i < 20; ++i)
        sentence += "november ";
    form->StopRequested = false;
    QElapsedTimer sinceStop;
    bool stopped = false;
    auto* poll = new QTimer(form.get());
    QObject::connect(poll, &QTimer::timeout, [&] {
        if (!stopped && audio::EngineProbe(engine).speechPlacement().end > engine.now()) {
            stopped = true;
            sinceStop.start();
            form->btnStop->setEnabled(true);
            form->btnStop->click();
        }
    });
    poll->start(5);
    QElapsedTimer total;
    total.start();
    form->speech->SpeakText(sentence);
    ASSERT_TRUE(stopped);
    EXPECT_LT(sinceStop.elapsed(), 1000);
    EXPECT_LT(total.elapsed(), 4000);
    // The sentence is not cut by the stop; it goes on to its end.
    EXPECT_TRUE(engine.speech().sounding());
}

TEST_F(SpeechFlowTest, ANewRequestRetiresASentenceStillSounding)
{
    QString sentence;
    for (int i = 0; i < 20; ++i)
        sentence += "november ";
    form->StopRequested = true;  // the wait ends at once, the sentence sounds on
    form->speech->SpeakText(sentence);
    // Let the synthesis run well ahead of what is heard.
    ASSERT_TRUE(test::waitUntil([&] { return audio::EngineProbe(engine).speechPlacement().end > engine.now() + 800 * kFramesPerMs; }));
    const std::int64_t cutAround = engine.now();
    form->StopRequested = false;
    form->speech->SpeakText("");  // says nothing, but retires the old sentence
    QElapsedTimer t;
    t.start();
    test::waitUntil([&] { return t.elapsed() > 1200; });
    // Cut within a latency or so of the request, not 0.8 s or more later.
    EXPECT_LT(recorder->lastSoundFrame(), cutAround + 400 * kFramesPerMs);
    EXPECT_FALSE(engine.speech().sounding());
}

TEST_F(SpeechFlowTest, AnyTextReturnsWithinItsLimit)
{
    const QString controls = QString("\x01\x02\x07\x1b[31m\t\r\n\x7f") + QChar(0) + QChar(0xFFFF) + "abc";
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"control characters", controls},
        {"10 000 characters", QString(10000, QChar('m'))},
        {"markup", QStringLiteral("<speak><audio src=\"/etc/passwd\"/></speak> & &amp;")},
    };
    form->StopRequested = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer t;
        t.start();
        form->speech->SpeakText(c.text);
        // 5 s, and a margin for a loaded machine.
        EXPECT_LT(t.elapsed(), 7000);
    }
}

TEST_F(SpeechFlowTest, OneSpaceReturnsAtOnceWithoutTouchingTheSpeech)
{
    form->StopRequested = false;
    form->speech->SpeakText(" ");
    EXPECT_TRUE(timeline->speechSpans().empty());
    EXPECT_FALSE(engine.speech().sounding());
}

}  // namespace
