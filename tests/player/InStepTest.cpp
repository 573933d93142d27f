// Sound placed ahead of time and the display steps that wait for it: the step
// scheduler on its own, and the item player through the real window on SDL's
// dummy driver, where what is heard is read back from the mixer.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "player/FlowFixture.h"
#include "player/StepScheduler.h"
#include "support/LabelSampler.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ditmora;

namespace {

constexpr std::int64_t kFrames10ms = audio::kSampleRate / 100;

class StepSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { engine.open(-1); }

    audio::AudioEngine engine;
    bool playing = true;
    player::StepScheduler steps{engine, [this] { return playing; }, nullptr};
};

struct Ran {
    int id;
    std::int64_t frame;
    std::int64_t heardWhenRun;
};

}  // namespace

// Steps run in the order given, each once its own frame has been heard and never
// before; one given with an earlier frame after a later one waits its turn.
TEST_F(StepSchedulerTest, StepsRunInOrderOnceTheirFrameIsHeard)
{
    std::vector<Ran> ran;
    const std::int64_t base = engine.heardFrame();
    const std::int64_t frames[] = {base + 5 * kFrames10ms, base + 12 * kFrames10ms, base + 8 * kFrames10ms,
                                   base + 20 * kFrames10ms};
    for (int id = 0; id < 4; ++id) {
        const std::int64_t frame = frames[id];
        steps.at(frame, [&, id, frame] { ran.push_back({id, frame, engine.heardFrame()}); });
    }
    EXPECT_TRUE(ran.empty()) << "nothing is due yet";
    ASSERT_TRUE(test::waitUntil([&] { return steps.idle(); }));
    ASSERT_EQ(ran.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ran[i].id, i);
        EXPECT_GE(ran[i].heardWhenRun, ran[i].frame) << "step " << i << " ran before its sound";
    }
    EXPECT_GE(ran[2].heardWhenRun, frames[1]) << "the earlier frame waited behind the step before it";
}

TEST_F(StepSchedulerTest, CancelDropsWhatHasNotRunAndOutsidePlaybackStepsActAtOnce)
{
    int ran = 0;
    steps.at(engine.heardFrame() + 5 * kFrames10ms, [&] { ++ran; });
    steps.whenHeard([&] { ++ran; });
    steps.cancel();
    EXPECT_TRUE(steps.idle());
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(ran, 0);

    playing = false;
    steps.whenHeard([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    steps.at(engine.heardFrame() - 1, [&] { ++ran; });
    EXPECT_EQ(ran, 2) << "a frame already heard needs no waiting";
}

namespace {

class InStepFlowTest : public test::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        recorder = std::make_unique<test::ToneRecorder>(engine);
    }
    void TearDown() override
    {
        recorder.reset();
        FlowFixture::TearDown();
    }

    void play(const QString& text)
    {
        form->EditText->setText(text);
        form->BtnPlayText->click();
    }

    std::unique_ptr<test::ToneRecorder> recorder;
};

}  // namespace

// Stop while the next character is already on the clock but not yet heard: it is
// never heard, and nothing it would have shown appears.
TEST_F(InStepFlowTest, StopWhileACharacterIsQueuedAheadSilencesItAndCancelsItsSteps)
{
    form->ChkDitDah->setChecked(true);
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler ditDah(form->StaticTextDitDah);
    audio::ToneVoice::Placement queued{};
    QStringList shownAtStop;
    QStringList ditDahAtStop;
    std::int64_t stoppedAt = 0;
    when(
        [&] {
            const auto p = audio::EngineProbe(engine).tonePlacement();
            return shown.seen().size() >= 2 && p.start > engine.now() + 2 * audio::kBlockFrames;
        },
        [&] {
            queued = audio::EngineProbe(engine).tonePlacement();
            shownAtStop = shown.seen();
            ditDahAtStop = ditDah.seen();
            stoppedAt = engine.now();
            form->btnStop->click();
        });
    play("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_GT(queued.end, 0) << "no character was caught queued ahead";

    ASSERT_TRUE(test::waitUntil([&] { return engine.heardFrame() > queued.end + audio::kSampleRate / 5; }));
    for (const auto& burst : recorder->bursts()) {
        EXPECT_LT(burst.start, queued.start) << "the queued character was heard";
        EXPECT_LT(burst.start, stoppedAt + 2 * audio::kBlockFrames) << "sound began after the stop";
    }
    EXPECT_EQ(shown.seen(), shownAtStop);
    EXPECT_EQ(ditDah.seen(), ditDahAtStop);
    EXPECT_TRUE(form->steps->idle());
    EXPECT_TRUE(form->StaticTextShow->isHidden());
    EXPECT_TRUE(form->StaticTextDitDah->isHidden());
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
}

// Options are read when a character is synthesised: a speed change made after the
// first character was placed, while its pause runs, applies to the second.
TEST_F(InStepFlowTest, ASpeedChangeBetweenTwoCharactersAppliesToTheSecond)
{
    when([&] { return audio::EngineProbe(engine).tonePlacement().end > 0; }, [&] { form->SpinEditSpeed->setValue(5); });
    play("TT");
    const auto bursts = recorder->bursts();
    ASSERT_EQ(bursts.size(), 2u);
    // A dash of N samples is heard until its release (the last fifth) has faded
    // from the peak of 127, one step per sample.
    const auto audibleDash = [](int unitMs) { return double(3 * unitMs * audio::kSampleRate / 1000) * 4 / 5 + 127; };
    EXPECT_NEAR(double(bursts[0].end - bursts[0].start), audibleDash(27), 30.0);
    EXPECT_NEAR(double(bursts[1].end - bursts[1].start), audibleDash(240), 30.0);
}

// Every step a run shows (characters, blanks, hypnotic frames, the dit-dah line,
// the meaning line, the panel) waits until its own sample is heard.
TEST_F(InStepFlowTest, NoDisplayStepIsShownBeforeItsSoundIsHeard)
{
    form->ChkDitDah->setChecked(true);
    form->ChkHypnotic->setChecked(true);
    form->ChkFullScreen->setChecked(true);
    std::vector<std::pair<std::int64_t, std::int64_t>> ran;  // frame, heard when it ran
    form->steps->setObserver([&](std::int64_t frame) { ran.emplace_back(frame, engine.heardFrame()); });
    play("PARIS QX");
    form->steps->setObserver({});

    ASSERT_GT(ran.size(), 30u);
    for (const auto& [frame, heard] : ran)
        EXPECT_GE(heard, frame) << "a step ran " << frame - heard << " frames early";
    EXPECT_FALSE(recorder->bursts().empty());
}
