#pragma once

// The window's playback flows driven through the real window (offscreen) and the
// real audio engine on SDL's dummy driver, at the top speed to keep runs short.
#include "audio/AudioEngine.h"
#include "player/ItemPlayer.h"
#include "support/TestSupport.h"
#include "ui/FormMain.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ditmora::test {

class FlowFixture : public ::testing::Test {
protected:
    static constexpr int kFastWpm = 45;
    // Far beyond any run a test expects to end by itself.
    static constexpr int kWatchdogMs = 60000;

    void SetUp() override
    {
        engine.open(-1);
        form = std::make_unique<ui::FormMain>(engine);
        ASSERT_TRUE(showStarted(*form));
        form->SpinEditSpeed->setValue(kFastWpm);
    }

    void TearDown() override
    {
        conditions_.clear();
        form.reset();
    }

    // From the event loop, once `condition` holds, runs `action` (once). The
    // players keep the loop turning, so this acts in the middle of a run.
    void when(std::function<bool()> condition, std::function<void()> action)
    {
        auto* timer = new QTimer(form.get());
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, condition, action] {
            if (!condition())
                return;
            timer->stop();
            action();
        });
        timer->start(2);
        conditions_.push_back(timer);
    }

    void stopWhen(std::function<bool()> condition)
    {
        when(std::move(condition), [this] { form->btnStop->click(); });
    }

    // Presses "Play set" and returns when its handler returns. True unless the
    // watchdog had to press Stop.
    bool playSet()
    {
        return underWatchdog([this] { form->BtnPlaySelected->click(); },
                             [this] { form->itemPlayer->BtnStopClick(); });
    }

    // Runs `press`, a click whose handler returns when its run is over. Should the
    // run outlast the watchdog, `rescue` ends it. True unless the watchdog had to.
    bool underWatchdog(const std::function<void()>& press, const std::function<void()>& rescue)
    {
        bool watchdogFired = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            watchdogFired = true;
            rescue();
        });
        watchdog.start(kWatchdogMs);
        press();
        return !watchdogFired;
    }


    QList<QCheckBox*> randomBoxes() const
    {
        return {form->ChkLtr, form->ChkNum, form->ChkSpc, form->ChkGroup, form->ChkSerial, form->ChkQcode,
                form->ChkAbv, form->ChkCall, form->ChkPrefix, form->ChkConj, form->ChkCustom};
    }

    QList<QCheckBox*> sequenceBoxes() const
    {
        return {form->ChkSeq1, form->ChkSeq2, form->ChkSeq3, form->ChkSeq4, form->ChkSeq5, form->ChkSeq6,
                form->ChkSeq7, form->ChkSeq8, form->ChkAlphabet, form->ChkSeqNumber, form->ChkSeqSpc,
                form->ChkSeqCustom};
    }

    void checkRandomOnly(std::initializer_list<QCheckBox*> boxes)
    {
        for (QCheckBox* box : randomBoxes())
            box->setChecked(false);
        for (QCheckBox* box : boxes)
            box->setChecked(true);
    }

    void checkSequenceOnly(std::initializer_list<QCheckBox*> boxes)
    {
        for (QCheckBox* box : sequenceBoxes())
            box->setChecked(false);
        for (QCheckBox* box : boxes)
            box->setChecked(true);
    }

    audio::AudioEngine engine;
    std::unique_ptr<ui::FormMain> form;

private:
    std::vector<QTimer*> conditions_;
};

}  // namespace ditmora::test
