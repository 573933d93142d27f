// The main window's frame, through the real window (offscreen) and the real
// audio engine on SDL's dummy driver: start-up on first show, the housekeeping
// tick, and shutdown.
#include "ui/Lifecycle.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/ToneTrack.h"
#include "common/VersionString.h"
#include "support/TestSupport.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

using namespace ditmora;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        lifecycle = form->lifecycle.get();
        ASSERT_NE(lifecycle, nullptr);
    }
    void TearDown() override
    {
        audio::EngineProbe(engine).setOutputTap({});
        form.reset();
    }

    void startUp()
    {
        form->show();
        ASSERT_TRUE(test::waitUntil([&] { return lifecycle->startupDone(); }));
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;
    app::Lifecycle* lifecycle = nullptr;
};

const QString kVersionCaption = "Ditmora " + QString::fromStdString(versionString()) + " by QX7RTV";

TEST_F(LifecycleTest, CreationSizesTheDeviceListAndStartsOnlyTheCountdownTimer)
{
    EXPECT_EQ(lifecycle->DeviceNames.size(), engine.deviceCount());
    EXPECT_TRUE(form->Timer4->enabled());
    EXPECT_FALSE(form->Timer3->enabled());
    EXPECT_EQ(form->windowTitle(), "Ditmora by QX7RTV");
    EXPECT_FALSE(lifecycle->startupDone());
}

TEST_F(LifecycleTest, FirstShowRunsTheStartUpSequence)
{
    form->display->setPanelHeight(100);
    form->GroupBoxTone->setTitle("Pitch");
    startUp();

    EXPECT_EQ(form->display->panelHeight(), ui::FormMain::NormalPanelHeight);
    // A first run: no settings file yet, so pitch position 4 of a new file.
    EXPECT_EQ(form->ToneFrequency, 650);
    EXPECT_EQ(form->GroupBoxTone->title(), "Pitch 650 Hz");
    EXPECT_EQ(form->windowTitle(), kVersionCaption);
    EXPECT_TRUE(form->Timer3->enabled());
    EXPECT_TRUE(form->Timer4->enabled());
    // The device set-up ran: exactly one of the two pictures, both named.
    EXPECT_NE(form->imgHeadP->isHidden(), form->imgHeadP1->isHidden());
    EXPECT_FALSE(form->imgHeadP1->toolTip().isEmpty());
    EXPECT_EQ(lifecycle->DeviceNames.size(), engine.deviceCount());
}

TEST_F(LifecycleTest, StartUpRunsOnlyOnce)
{
    startUp();
    form->setWindowTitle("changed");
    form->display->setPanelHeight(100);

    // Another activation, and a hide and show, as a modal dialog or the user
    // would cause.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    form->hide();
    form->show();
    QApplication::processEvents();
    lifecycle->FormActivate();

    EXPECT_EQ(form->windowTitle(), "changed");
    EXPECT_EQ(form->display->panelHeight(), 100);
}

TEST_F(LifecycleTest, StartUpAppliesTheSliderVolume)
{
    // The slider stands at 7 from the start; its handler has never run. A first
    // run loads the new file's volume 5, and what plays is what the slider shows.
    ASSERT_EQ(form->TrackBarVolume->value(), 7);
    startUp();
    ASSERT_EQ(form->TrackBarVolume->value(), 5);

    std::atomic<int> peak{0};
    audio::EngineProbe(engine).setOutputTap([&](const std::int16_t* stereo, int frames, std::int64_t) {
        for (int i = 0; i < 2 * frames; ++i)
            peak = std::max(peak.load(), std::abs(int(stereo[i])));
    });
    engine.tone().run(std::vector<std::uint8_t>(audio::kSampleRate / 4, 227));
    ASSERT_TRUE(test::waitUntil([&] { return !engine.tone().busy(); }));
    const std::int64_t end = audio::EngineProbe(engine).tonePlacement().end;
    ASSERT_TRUE(test::waitUntil([&] { return engine.now() > end + 2048; }));
    audio::EngineProbe(engine).setOutputTap({});
    EXPECT_EQ(peak.load(), audio::toneSampleToPcm(227) * (5 * 3276) / 65535);
}

TEST_F(LifecycleTest, DeviceWatchRerunsTheSetUpWhenTheCountDiffers)
{
    startUp();
    lifecycle->DeviceNames.clear();  // as if a device had come or gone
    form->imgHeadP->setToolTip(QString());
    form->imgHeadP1->setToolTip(QString());
    form->imgHeadP->show();
    form->imgHeadP1->show();

    ASSERT_TRUE(test::waitUntil([&] { return lifecycle->DeviceNames.size() == engine.deviceCount(); }));
    QApplication::processEvents();
    EXPECT_FALSE(form->imgHeadP1->toolTip().isEmpty());
    EXPECT_NE(form->imgHeadP->isHidden(), form->imgHeadP1->isHidden());
    EXPECT_TRUE(form->Timer3->enabled());
    // Sound still works on the reopened output.
    engine.tone().run(std::vector<std::uint8_t>(2000, 200));
    EXPECT_TRUE(test::waitUntil([&] { return !engine.tone().busy(); }));
}

// The tick shapes the static every 30 ms while there is static to shape; at
// noise level 0 it keeps house at a quarter second, so a waiting window sleeps.
TEST_F(LifecycleTest, TheTickKeepsItsQuickPaceOnlyWhileThereIsNoise)
{
    form->SpinEditQRN->setValue(0);
    startUp();
    EXPECT_EQ(form->Timer3->interval(), 250);
    form->SpinEditQRN->setValue(5);
    EXPECT_EQ(form->Timer3->interval(), 30);
    EXPECT_TRUE(form->Timer3->enabled());
    form->SpinEditQRN->setValue(0);
    EXPECT_EQ(form->Timer3->interval(), 250);
    EXPECT_TRUE(form->Timer3->enabled());
}

TEST_F(LifecycleTest, TickDrainsTheNoiseAfterAStop)
{
    startUp();
    form->SpinEditQRN->setValue(10);
    form->StopRequested = false;
    engine.noise().start();
    ASSERT_TRUE(engine.noise().active());
    form->StopRequested = true;
    // No call from the test: the 30 ms housekeeping tick does it.
    EXPECT_TRUE(test::waitUntil([&] { return !engine.noise().active(); }));
}

TEST_F(LifecycleTest, ClosingStopsTheOutputsRaisesTheFlagsAndLeavesSelfTest)
{
    startUp();
    form->StopRequested = false;
    form->TimerDone = false;
    engine.noise().start();
    engine.tone().run(std::vector<std::uint8_t>(audio::kSampleRate * 5, 200));
    {
        // Only the toggle's state matters here: the self test itself is not wired.
        const QSignalBlocker quiet(form->ToggleSelfTest);
        form->ToggleSelfTest->setChecked(true);
    }

    form->close();

    EXPECT_FALSE(engine.tone().busy());
    EXPECT_FALSE(engine.noise().active());
    EXPECT_TRUE(form->StopRequested);
    EXPECT_TRUE(form->TimerDone);
    EXPECT_FALSE(form->ToggleSelfTest->isChecked());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LifecycleTest, ExitDuringPlaybackEndsThePlaybackAndClosesTheWindow)
{
    startUp();
    form->EditText->setText("paris paris paris paris paris paris paris paris");
    form->SpinEditRpt->setValue(99);
    bool exitPressed = false;
    test::later(300, [&] {
        exitPressed = true;
        form->BtnExit->click();
    });
    // The player's loop returns once the exit has set the stop flags.
    form->BtnPlayText->click();
    EXPECT_TRUE(exitPressed);
    EXPECT_TRUE(form->StopRequested);
    EXPECT_FALSE(engine.tone().busy());
    EXPECT_FALSE(form->isVisible());

}

}  // namespace
