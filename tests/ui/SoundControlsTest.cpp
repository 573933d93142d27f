// The sound controls driven through the real window (offscreen) and the real
// audio engine on SDL's dummy driver; what the listener hears is read back from
// the mixer's output.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/ToneTrack.h"
#include "common/Random.h"
#include "support/TestSupport.h"
#include "ui/FormMain.h"
#include "ui/SoundControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

using namespace ditmora;

namespace {

// Loudest and quietest non-zero sample of each channel heard since the last reset.
class LevelMeter {
public:
    // The tap receives each mixed block as interleaved stereo frames, with first as the engine
    // frame index of the block's first frame; the mutex guards the counters it shares with the
    // getters below.
    explicit LevelMeter(audio::AudioEngine& engine) : engine_(engine)
    {
        audio::EngineProbe(engine_).setOutputTap([this](const std::int16_t* stereo, int frames, std::int64_t first) {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < frames; ++i) {
                for (int ch = 0; ch < 2; ++ch) {
                    // The sample is widened to int before abs, so -32768 gives 32768 instead of
                    // overflowing.
                    const int v = std::abs(int(stereo[2 * i + ch]));
                    peak_[ch] = std::max(peak_[ch], v);
                    // Zero samples leave quietest and lastSound alone, so gaps of silence never
                    // lower the minimum or move the last-sound mark.
                    if (v != 0) {
                        quietest_[ch] = std::min(quietest_[ch], v);
                        lastSound_ = first + i;
                    }
                }
            }
            // mixed_ is one past the newest frame seen; a wait on mixedUpTo() >= end proves that
            // frame end-1 has passed through the tap.
            mixed_ = first + frames;
        });
    }
    // Passing an empty callable removes the tap, so nothing calls into this meter once it is gone.
    ~LevelMeter() { audio::EngineProbe(engine_).setOutputTap({}); }

    // mixed_ is kept across resets because it counts frames, not sound.
    void reset()
    {
        std::lock_guard lock(mutex_);
        peak_[0] = peak_[1] = 0;
        // 1 << 20 is above any 16-bit magnitude (at most 32768), so the first non-zero sample
        // replaces it; if it is still there afterwards, nothing was heard.
        quietest_[0] = quietest_[1] = 1 << 20;
        lastSound_ = -1;
    }
    int peak(int ch) const { std::lock_guard lock(mutex_); return peak_[ch]; }
    int quietest(int ch) const { std::lock_guard lock(mutex_); return quietest_[ch]; }
    std::int64_t lastSound() const { std::lock_guard lock(mutex_); return lastSound_; }
    std::int64_t mixedUpTo() const { std::lock_guard lock(mutex_); return mixed_; }

private:
    audio::AudioEngine& engine_;
    mutable std::mutex mutex_;
    int peak_[2] = {0, 0};
    int quietest_[2] = {1 << 20, 1 << 20};
    std::int64_t lastSound_ = -1;
    std::int64_t mixed_ = 0;
};

class SoundControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        // controls borrows the window's own SoundControls, so it is only valid while form lives;
        // TearDown resets form last.
        controls = form->soundControls.get();
        ASSERT_NE(controls, nullptr);
    }
    void TearDown() override
    {
        // Tone and noise are stopped before the window is destroyed.
        engine.tone().stop();
        engine.noise().stopNow();
        form.reset();
    }

    // Only a press is sent, synchronously through sendEvent; with no release the slider sees a
    // single press at its centre.
    void mousePress(QWidget* w, Qt::MouseButton button)
    {
        const QPointF pos(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
    ui::SoundControls* controls = nullptr;
};

// A steady level (no sine) makes the gain readable from any one sample.
constexpr std::uint8_t kToneSample = 227;  // 100 steps above the tone's silence of 127

struct VolumeCase {
    int position;
    // The packed level the slider position must give; the check below reads only its low 16 bits
    // as the gain, and every case carries the same value in both halves.
    std::uint32_t volumeLevel;
};

// Gives each parameterised case a readable label in test output instead of raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* os)
{
    *os << "position " << c.position;
}

class VolumeTest : public SoundControlsTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, SliderScalesWhatIsHeardByTheLevelPerChannel)
{
    const VolumeCase c = GetParam();
    // Move away first so that the change handler really runs for the position.
    form->TrackBarVolume->setValue(c.position == 20 ? 0 : 20);
    form->TrackBarVolume->setValue(c.position);
    EXPECT_EQ(controls->VolumeLevel, c.volumeLevel);

    LevelMeter meter(engine);
    meter.reset();
    // Half a second of the steady sample, so every mixed non-zero sample should carry exactly the
    // scaled level.
    engine.tone().run(std::vector<std::uint8_t>(audio::kSampleRate / 2, kToneSample));
    ASSERT_TRUE(test::waitUntil([&] { return !engine.tone().busy(); }));
    // The tail of the buffer must have been mixed too.
    const std::int64_t end = audio::EngineProbe(engine).tonePlacement().end;
    ASSERT_TRUE(test::waitUntil([&] { return meter.mixedUpTo() >= end; }));

    const std::int64_t full = audio::toneSampleToPcm(kToneSample);
    // Position 7 gives full * 22932 / 65535; position 0 gives 0, and position 20 gives full *
    // 65520 / 65535.
    const std::int64_t expected = full * (c.volumeLevel & 0xFFFF) / 65535;
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(meter.peak(ch), expected) << "channel " << ch;
        // For silence quietest stays at its reset value, so it is only compared when sound is
        // expected.
        if (expected > 0)
            EXPECT_EQ(meter.quietest(ch), expected) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, VolumeTest,
                         ::testing::Values(VolumeCase{20, 0xFFF0FFF0u},  // 65520 each
                                           VolumeCase{7, 0x59945994u},   // 22932 each
                                           VolumeCase{0, 0u}),           // silence
                         [](const auto& info) { return "Position" + std::to_string(info.param.position); });

TEST_F(SoundControlsTest, VolumeActsOnTheNoiseToo)
{
    // QRN 30 sets a noise gain of 9, yet with the volume at 0 both channels must still peak at 0.
    form->SpinEditQRN->setValue(30);
    form->TrackBarVolume->setValue(0);
    LevelMeter meter(engine);
    form->StopRequested = false;
    engine.noise().start();
    // Several buffers must have played; they were filled with a gain of 9.
    ASSERT_TRUE(test::waitUntil([&] { return engine.noise().buffersFilled() >= 6; }));
    EXPECT_EQ(meter.peak(0), 0);
    EXPECT_EQ(meter.peak(1), 0);
}

TEST_F(SoundControlsTest, PitchFollowsTheSliderWithCaptionAndHint)
{
    struct Case {
        int position;
        int frequency;
        const char* caption;
        const char* hint;
    };
    // Each expected frequency is 450 + 50 * position: 0 gives 450, 3 gives 600, 10 gives 950.
    for (const Case c : {Case{0, 450, "Pitch 450 Hz", "450 Hz"}, Case{10, 950, "Pitch 950 Hz", "950 Hz"},
                         Case{3, 600, "Pitch 600 Hz", "600 Hz"}}) {
        // Step to a different position first so the change handler runs even when the slider
        // already sits at c.position.
        form->TrackBarPitch->setValue(c.position == 5 ? 4 : 5);
        form->TrackBarPitch->setValue(c.position);
        EXPECT_EQ(form->ToneFrequency, c.frequency);
        EXPECT_EQ(form->GroupBoxTone->title(), c.caption);
        EXPECT_EQ(form->TrackBarPitch->toolTip(), c.hint);
    }
}

TEST_F(SoundControlsTest, RandomPitchNeverDrawsTheTopPositionAndUncheckingRestoresTheSavedOne)
{
    form->TrackBarPitch->setValue(10);
    form->ChkRndTone->setChecked(true);
    // Checking Rnd stores the current position so that unchecking can put it back.
    EXPECT_EQ(controls->SavedPitchPosition, 10);

    // With a fixed seed, 2000 ticks reliably produce each of the positions 0 to 9, and position 10
    // must never appear.
    Random::shared().seed(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        controls->Timer1Timer();
        seen.insert(form->TrackBarPitch->value());
        EXPECT_EQ(form->ToneFrequency, 450 + 50 * form->TrackBarPitch->value());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Unchecking restores position 10 and its 950 Hz.
    form->ChkRndTone->setChecked(false);
    EXPECT_EQ(form->TrackBarPitch->value(), 10);
    EXPECT_EQ(form->ToneFrequency, 950);

    // Without Rnd the tick leaves the pitch alone.
    controls->Timer1Timer();
    EXPECT_EQ(form->TrackBarPitch->value(), 10);
}

TEST_F(SoundControlsTest, RandomPitchRunsOnTimer1)
{
    form->TrackBarPitch->setValue(10);
    form->ChkRndTone->setChecked(true);
    // A 5 ms interval makes the timer fire many times within the wait.
    form->Timer1->setInterval(5);
    form->Timer1->setEnabled(true);
    EXPECT_TRUE(test::waitUntil([&] { return form->TrackBarPitch->value() != 10; }));
    form->Timer1->setEnabled(false);
}

TEST_F(SoundControlsTest, PressingThePitchSliderTakesItBackFromRandomPitch)
{
    form->TrackBarPitch->setValue(8);
    form->ChkRndTone->setChecked(true);
    // The slider is moved away from 8 while Rnd is on, as a random tick would move it.
    form->TrackBarPitch->setValue(2);  // as a tick would

    mousePress(form->TrackBarPitch, Qt::LeftButton);
    EXPECT_FALSE(form->ChkRndTone->isChecked());
    // The slider went back to where it was before Rnd; the press itself may then
    // move it by one step towards the pointer.
    EXPECT_NEAR(form->TrackBarPitch->value(), 8, 1);
}

TEST_F(SoundControlsTest, StraightKeyCaptionAndRightClickDisable)
{
    form->TrackBarStraight->setValue(35);
    EXPECT_EQ(form->GroupBoxVerticalKey->title(), "Straight mode 35");
    form->TrackBarStraight->setValue(1);
    EXPECT_EQ(form->GroupBoxVerticalKey->title(), "Straight mode 1");

    // A right press turns the straight key off: value 0 and the caption reads OFF.
    mousePress(form->TrackBarStraight, Qt::RightButton);
    EXPECT_EQ(form->TrackBarStraight->value(), 0);
    EXPECT_EQ(form->GroupBoxVerticalKey->title(), "Straight mode OFF");
}

TEST_F(SoundControlsTest, QrnLevelSetsTheNoiseGain)
{
    form->SpinEditQRN->setValue(30);
    EXPECT_DOUBLE_EQ(form->NoiseGain, 9.0);
    // QRN 30 must give a noise gain of 9.0 and QRN 5 one of 0.25.
    form->SpinEditQRN->setValue(5);
    EXPECT_DOUBLE_EQ(form->NoiseGain, 0.25);
}

TEST_F(SoundControlsTest, QuickWaysToSilenceTheNoise)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"Escape in the box",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(form->SpinEditQRN, &key);
         }},
        {"Escape in the box's editor",
         [&] {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(form->SpinEditQRN->findChild<QLineEdit*>(), &key);
         }},
        {"double click on the QRN label",
         [&] {
             // The double click lands 2 pixels inside the top-left corner of Panel1, which the
             // case names the QRN label.
             const QPointF pos(2, 2);
             QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, form->Panel1->mapToGlobal(pos), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(form->Panel1, &dbl);
         }},
    };
    for (const Case& c : cases) {
        // Every case starts from QRN 40, so a non-zero gain must be present before the action.
        form->SpinEditQRN->setValue(40);
        ASSERT_GT(form->NoiseGain, 0.0);
        c.act();
        EXPECT_EQ(form->SpinEditQRN->value(), 0) << c.name;
        EXPECT_EQ(form->NoiseGain, 0.0) << c.name;
    }
}

TEST_F(SoundControlsTest, OtherKeysInTheQrnBoxStillEdit)
{
    form->SpinEditQRN->setValue(40);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // Up arrow still steps the box: 40 becomes 41, so only Escape is taken over.
    QApplication::sendEvent(form->SpinEditQRN, &up);
    EXPECT_EQ(form->SpinEditQRN->value(), 41);
}

TEST_F(SoundControlsTest, UpkeepRedrawsTheGainWithinItsRangeWhileQrnIsOn)
{
    // With QRN on, each upkeep redraws the gain in steps of 0.1 from 0.1 up to 1.6, which is 16
    // values; 300 draws with seed 7 hit all of them.
    Random::shared().seed(7);
    form->SpinEditQRN->setValue(4);
    std::set<double> gains;
    for (int i = 0; i < 300; ++i) {
        controls->noiseUpkeep();
        EXPECT_GE(form->NoiseGain, 0.1);
        EXPECT_LE(form->NoiseGain, (16 - 1) / 10.0 + 0.1 + 1e-9);
        gains.insert(form->NoiseGain);
    }
    EXPECT_EQ(gains.size(), 16u);  // every draw of Random(16) came up

    // With QRN at 0, upkeep sets the gain to exactly 0.
    form->SpinEditQRN->setValue(0);
    controls->noiseUpkeep();
    EXPECT_EQ(form->NoiseGain, 0.0);
}

TEST_F(SoundControlsTest, UpkeepLeavesPlayingNoiseAloneAndDrainsItAfterAStop)
{
    form->SpinEditQRN->setValue(20);
    LevelMeter meter(engine);
    form->StopRequested = false;
    engine.noise().start();
    // While no stop is requested, upkeep must leave noise that has already filled 8 buffers
    // playing.
    ASSERT_TRUE(test::waitUntil([&] { return engine.noise().buffersFilled() >= 8; }));
    controls->noiseUpkeep();
    EXPECT_TRUE(engine.noise().active());

    form->StopRequested = true;
    // stoppedAt is the engine's frame position when the stop is requested; the bounds below are
    // measured from it.
    const std::int64_t stoppedAt = engine.now();
    controls->noiseUpkeep();
    ASSERT_TRUE(test::waitUntil([&] { return !engine.noise().active(); }));
    // Only what was already queued is heard after the stop: at most 4 buffers
    // of 2048 frames, plus the block the device was mixing.
    ASSERT_TRUE(test::waitUntil([&] { return meter.mixedUpTo() > stoppedAt + 5 * 2048; }));
    // Sound must still be heard within one 2048-frame buffer of the stop, so the meter really
    // caught the tail.
    EXPECT_GT(meter.lastSound(), stoppedAt - 2048);
    // The latest sound may lie at most kNoiseBufferCount buffers of 2048 frames after the stop,
    // plus two blocks of 512.
    EXPECT_LE(meter.lastSound(), stoppedAt + audio::kNoiseBufferCount * 2048 + 2 * 512);
}

}  // namespace
