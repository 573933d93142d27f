// A rendered text equals, sample for sample, what the mixer hands the sound
// device when the window plays the same text with the same settings.
#include "audio/AudioEngine.h"
#include "morse/StandardSynth.h"
#include "morse/Timing.h"
#include "player/CharPlayer.h"
#include "player/FlowFixture.h"
#include "render/RenderFixture.h"
#include "render/TapRecorder.h"
#include "ui/ExportPlanReader.h"
#include "ui/FormMain.h"

#include <gtest/gtest.h>

using namespace ditmora;

namespace {

struct Case {
    QString text;
    int repeats;
    bool eachChar;
    int separation;
};

class RenderExactTest : public test::FlowFixture {
protected:
    // Plays each text through the window and renders it with the same settings.
    template <std::size_t N>
    void exactForEach(const Case (&cases)[N], morse::StandardChoice standard = {}, int volume = 20)
    {
        form->TrackBarVolume->setValue(volume);  // volume x 3276: the gain the render is given
        form->chkVoice->setChecked(false);
        for (const Case& c : cases) {
            form->EditText->setText(c.text);
            form->SpinEditRpt->setValue(c.repeats);
            (c.eachChar ? form->RadioButtonRptChar : form->RadioButtonRptTxt)->setChecked(true);
            form->SpinEditSeparation->setValue(c.separation);

            render::RenderSettings settings;
            settings.wpm = kFastWpm;
            settings.frequency = form->ToneFrequency;
            settings.repeats = c.repeats;
            settings.eachChar = c.eachChar;
            settings.separation = c.separation;
            settings.gain = std::uint16_t(volume * 3276);
            settings.standardKeying = standard.enabled;
            settings.effectiveWpm = standard.effectiveWpm;
            settings.riseMs = standard.riseMs;
            const std::vector<std::int16_t> rendered = test::renderSamples(test::textSource(c.text), settings);
            const std::int64_t length = std::int64_t(rendered.size() / 2);

            test::TapRecorder tap(engine);
            ASSERT_TRUE(underWatchdog([&] { form->BtnPlayText->click(); }, [&] { form->itemPlayer->BtnStopClick(); }));
            const std::int64_t lead = test::firstSoundFrame(rendered);
            ASSERT_GE(lead, 0);
            std::int64_t start = -1;
            ASSERT_TRUE(test::waitUntil([&] {
                const std::vector<std::int16_t> heard = tap.samples();
                const std::int64_t sound = test::firstSoundFrame(heard);
                start = sound - lead;
                return sound >= 0 && tap.recordedFrames() >= start + length;
            }));
            ASSERT_GE(start, 0);
            const std::vector<std::int16_t> heard = tap.samples();
            const std::vector<std::int16_t> played(heard.begin() + 2 * start, heard.begin() + 2 * (start + length));
            std::size_t firstDiff = 0;
            while (firstDiff < rendered.size() && played[firstDiff] == rendered[firstDiff])
                ++firstDiff;
            EXPECT_EQ(firstDiff, rendered.size()) << c.text.toStdString() << ": the first difference, at frame "
                                                  << firstDiff / 2 << " of " << length;
            // Nothing more was played after what the render holds.
            EXPECT_EQ(test::firstSoundFrame({heard.begin() + 2 * (start + length), heard.end()}), -1) << c.text.toStdString();
        }
    }
};

TEST_F(RenderExactTest, PlayTextAndTheRenderAgreeToTheSample)
{
    const Case cases[] = {
        {"PARIS 73 ?", 1, false, 1},
        {"CQ DE", 2, false, 2},
        {"AB", 2, true, 1},
    };
    exactForEach(cases);
}

TEST_F(RenderExactTest, StandardTimingAgreesToTheSampleToo)
{
    morse::StandardChoice choice;
    choice.enabled = true;
    choice.effectiveWpm = 25;
    choice.riseMs = 4;
    form->charPlayer->setStandardTiming(choice);
    const Case cases[] = {
        {"PARIS 73 ?", 1, false, 1},
        {"AB", 2, true, 1},
        // Repeats spaced as words, and a Separation's own word pause on top.
        {"CQ DE", 2, false, 1},
        {"CQ DE", 2, false, 3},
    };
    exactForEach(cases, choice);
}

TEST_F(RenderExactTest, BelowFullVolumeTheFileIsWhatIsHeard)
{
    // The export takes the level the listener hears from the volume slider.
    form->TrackBarVolume->setValue(7);
    EXPECT_EQ(ui::readExportPlan(*form).settings.gain, 7 * 3276);
    const Case cases[] = {
        {"PARIS 73 ?", 1, false, 1},
    };
    exactForEach(cases, {}, 7);
}

}  // namespace
