// The item player driven through the real window (offscreen) and the real audio
// engine on SDL's dummy driver: what is heard is read back from the mixer.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "player/ItemPlayer.h"
#include "support/LabelSampler.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"
#include "ui/FormMain.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace ditmora;
using test::ToneRecorder;

namespace {

constexpr int kFastWpm = 45;
constexpr std::int64_t kFastUnitFrames = 27 * 22050 / 1000;  // 595

class ItemPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        ASSERT_TRUE(test::showStarted(*form));
        form->SpinEditSpeed->setValue(kFastWpm);
        recorder = std::make_unique<ToneRecorder>(engine);
    }
    void TearDown() override
    {
        recorder.reset();
        form.reset();
    }

    void play(const QString& text)
    {
        form->EditText->setText(text);
        form->BtnPlayText->click();  // returns when the run has ended
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
    std::unique_ptr<ToneRecorder> recorder;
};

// Silence between consecutive bursts, in frames.
std::vector<std::int64_t> gaps(const std::vector<ToneRecorder::Burst>& bursts)
{
    std::vector<std::int64_t> result;
    for (size_t i = 1; i < bursts.size(); ++i)
        result.push_back(bursts[i].start - bursts[i - 1].end);
    return result;
}

}  // namespace

TEST_F(ItemPlayerTest, WholeTextRepeatsTheItemWithItsGapAndShowsItWhole)
{
    form->SpinEditRpt->setValue(3);
    test::LabelSampler shown(form->StaticTextShow);
    play("cq");

    // C and Q have four elements each; the item sounds three times.
    const auto bursts = recorder->bursts();
    ASSERT_EQ(bursts.size(), 24u);
    // After each playing: the 5-unit sleep and the 7-unit pause, between the
    // trailing and leading unit of silence.
    const auto g = gaps(bursts);
    EXPECT_GE(g[7], 13 * kFastUnitFrames);
    EXPECT_GE(g[15], 13 * kFastUnitFrames);
    // Inside a character the element gap is one unit; between C and Q two.
    EXPECT_GE(g[0], kFastUnitFrames - 120);
    EXPECT_GE(g[3], 2 * kFastUnitFrames - 120);

    ASSERT_FALSE(shown.seen().isEmpty());
    for (const QString& caption : shown.seen())
        EXPECT_EQ(caption, "CQ");
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
    EXPECT_TRUE(form->StopRequested);
    EXPECT_FALSE(form->btnStop->isEnabled());
}

TEST_F(ItemPlayerTest, EachCharRepeatsEveryCharacterAndShowsOneAtATime)
{
    form->RadioButtonRptChar->setChecked(true);
    form->SpinEditRpt->setValue(3);
    test::LabelSampler shown(form->StaticTextShow);
    play("AB");

    // A (2 elements) three times, then B (4 elements) three times: the text is
    // gone through once.
    const auto bursts = recorder->bursts();
    ASSERT_EQ(bursts.size(), 18u);
    // Each repetition is followed by a pause of 2 x Separation units.
    const auto g = gaps(bursts);
    EXPECT_GE(g[1], 4 * kFastUnitFrames - 120);
    EXPECT_EQ(shown.seen(), QStringList({"A", "A", "A", "B", "B", "B"}));
}

TEST_F(ItemPlayerTest, ZeroSeparationMakesEveryPauseReturnAtOnce)
{
    form->SpinEditSeparation->setValue(0);
    form->StopRequested = false;
    QElapsedTimer clock;
    clock.start();
    form->itemPlayer->TimedWait(0);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(form->Timer2->isActive());

    form->RadioButtonRptChar->setChecked(true);
    play("EE");
    EXPECT_EQ(recorder->bursts().size(), 2u);
}

TEST_F(ItemPlayerTest, LongTextShowsOneCharacterAtATime)
{
    test::LabelSampler shown(form->StaticTextShow);
    play("PARISXY");
    EXPECT_EQ(shown.seen(), QStringList({"P", "A", "R", "I", "S", "X", "Y"}));
}

TEST_F(ItemPlayerTest, UncodedCharactersAreSilentAndShowNothing)
{
    test::LabelSampler shown(form->StaticTextShow);
    // Seven characters, so the display goes one character at a time.
    play("#%<>*#%");
    EXPECT_TRUE(recorder->bursts().empty());
    EXPECT_TRUE(shown.seen().isEmpty()) << shown.seen().join("|").toStdString();
}

TEST_F(ItemPlayerTest, AnyBytesPlayWithoutHarm)
{
    // Multi-byte UTF-8, control characters and lower case: every byte without a
    // code is a unit of silence, the rest sounds.
    play(QString::fromUtf8("\xC3\xA9\x01\x7F\tz\xE2\x82\xAC"));
    EXPECT_EQ(recorder->bursts().size(), 4u);  // Z = --..

    // A 10 000-character text starts, plays and stops cleanly.
    QString huge;
    for (int i = 0; i < 10000; ++i)
        huge += QChar(u"E\u00e9\x02 #"[i % 5]);
    test::later(800, [this] { form->btnStop->click(); });
    play(huge);
    EXPECT_TRUE(form->StopRequested);
    EXPECT_FALSE(recorder->bursts().empty());
}

TEST_F(ItemPlayerTest, StopCutsALongDashAtOnce)
{
    form->SpinEditSpeed->setValue(5);  // a dash of 720 ms
    // Stop a while after the dash is first heard (not at a fixed time from the
    // start: a loaded machine or a sanitizer build may start it late).
    bool stopped = false;
    QElapsedTimer sinceHeard;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (stopped || recorder->bursts().empty())
            return;
        if (!sinceHeard.isValid())
            sinceHeard.start();
        else if (sinceHeard.elapsed() >= 150) {
            form->btnStop->click();
            stopped = true;
        }
    });
    poll.start(5);
    play("T");
    ASSERT_TRUE(stopped);
    const auto bursts = recorder->bursts();
    ASSERT_EQ(bursts.size(), 1u);
    const std::int64_t fullDash = 3 * 240 * 22050 / 1000;
    EXPECT_LT(bursts[0].end - bursts[0].start, fullDash * 9 / 10);
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
    EXPECT_FALSE(engine.tone().busy());
    EXPECT_TRUE(form->StaticTextShow->isHidden());
}

TEST_F(ItemPlayerTest, ASecondPlayRunsNestedAndEndsTheOuterRun)
{
    bool nestedDone = false;
    test::later(300, [&] {
        form->EditText->setText("E");
        form->BtnPlayText->click();
        nestedDone = true;
    });
    play("PARIS PARIS PARIS PARIS");
    ASSERT_TRUE(nestedDone);
    // The outer text has 56 elements; it ended when the nested "E" ended.
    EXPECT_LT(recorder->bursts().size(), 56u);
    EXPECT_TRUE(form->StopRequested);
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
}

TEST_F(ItemPlayerTest, EmptyTextAsksForSomeTextAndPlaysNothing)
{
    test::ModalWatcher watcher;
    play("");
    EXPECT_EQ(watcher.texts(), QStringList({"Please type some text"}));
    EXPECT_TRUE(recorder->bursts().empty());
    EXPECT_EQ(form->LabelStatus->text(), "Ready");
}

TEST(ItemPlayerNoDevice, PlaybackCompletesOnTheSilentClock)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        audio::AudioEngine engine;
        engine.open(-1);
        EXPECT_TRUE(audio::EngineProbe(engine).isSilentClock());
        ui::FormMain form(engine);
        form.SpinEditSpeed->setValue(kFastWpm);
        form.EditText->setText("TEST");
        QElapsedTimer clock;
        clock.start();
        form.BtnPlayText->click();
        // Real time is kept: TEST at 45 WPM lasts well over 300 ms.
        EXPECT_GE(clock.elapsed(), 300);
        EXPECT_EQ(form.LabelStatus->text(), "Waiting...");
    }
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}
