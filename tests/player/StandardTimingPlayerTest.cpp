#include "audio/AudioEngine.h"
#include "practice/CourseMenu.h"
#include "morse/StandardSynth.h"
#include "player/CharPlayer.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"
#include "ui/FormMain.h"
#include "practice/PracticeMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace ditmora;

// With standard timing on, the main window's text player keys exactly as the
// standard synthesis lays the text out: every tone starts on its sample, heard
// through the mixer, at the speed box's Wpm and the chosen effective speed.
TEST(StandardTimingPlayer, TextPlaysOnTheStandardTimeline)
{
    audio::AudioEngine engine;
    engine.open(-1);
    ui::FormMain form(engine);
    ASSERT_TRUE(test::showStarted(form));
    QAction* standard = form.practiceMenu->course()->standardAction();
    ASSERT_FALSE(standard->isChecked()) << "off by default";
    standard->setChecked(true);
    ASSERT_TRUE(form.charPlayer->standardTiming().enabled);

    struct Case {
        int wpm;
        double effective;
    };
    for (const Case c : {Case{18, 0.0}, Case{30, 15.0}}) {
        SCOPED_TRACE(c.wpm);
        morse::StandardChoice choice = form.charPlayer->standardTiming();
        choice.effectiveWpm = c.effective;
        form.charPlayer->setStandardTiming(choice);
        form.SpinEditSpeed->setValue(c.wpm);
        form.SpinEditSeparation->setValue(0);
        test::ToneRecorder recorder(engine);
        form.EditText->setText("PARIS PARIS");
        form.BtnPlayText->click();  // returns when the run has ended

        const morse::RenderedText expected =
            morse::renderText("PARIS PARIS", choice.speedAt(c.wpm), {form.ToneFrequency, choice.riseMs});
        const auto bursts = recorder.bursts();
        ASSERT_EQ(bursts.size(), expected.tones.size());
        for (std::size_t i = 1; i < bursts.size(); ++i) {
            const double heard = double(bursts[i].start - bursts[0].start);
            const double nominal = expected.tones[i].start - expected.tones[0].start;
            EXPECT_NEAR(heard, nominal, 2.0) << "tone " << i;
            const double length = double(bursts[i].end - bursts[i].start);
            const double nominalLength = expected.tones[i].end - expected.tones[i].start;
            // Heard from the first to the last non-zero sample: the edges' outer
            // tails round to silence, so a few samples short of the full edges;
            // a dah still measures three dits, not the classic two and a half.
            EXPECT_NEAR(length, nominalLength + choice.riseMs * 22.05, 8.0) << "tone " << i;
        }
    }
}
