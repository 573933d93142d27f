// A random or sequence set rendered from a seed is, sample for sample, what
// "Play set" plays from the same seed: the same items, drawn in the same order,
// keyed with the same gaps and repeat modes, custom pick and distractors too.
#include "audio/AudioEngine.h"
#include "player/FlowFixture.h"
#include "player/RandomSetPlayer.h"
#include "player/SelectionList.h"
#include "player/SequencePlayer.h"
#include "render/RenderFixture.h"
#include "render/TapRecorder.h"
#include "ui/ExportPlanReader.h"
#include "ui/FormMain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ditmora;

namespace {

struct SetCase {
    const char* name;
    bool random;  // else the sequence sets
    std::vector<QCheckBox*> boxes;
    std::vector<std::pair<std::string, std::string>> pick;  // the custom pick: text, meaning
    bool confuse = false;
    int repeats = 1;
    bool eachChar = true;
};

class SetRenderMatchTest : public test::FlowFixture {
protected:
    static constexpr std::uint32_t kSeed = 20261217;
    // Long enough for every category of a cycle to come round.
    static constexpr double kSeconds = 3.0;

    void matchEach(const std::vector<SetCase>& cases)
    {
        form->chkVoice->setChecked(false);
        form->TrackBarVolume->setValue(20);
        form->randomSets->setSeed(kSeed);
        form->sequences->setSeed(kSeed);
        for (const SetCase& c : cases) {
            SCOPED_TRACE(c.name);
            form->selection->clear();
            for (const auto& [text, meaning] : c.pick)
                form->selection->add(text, meaning);
            form->ChkConfused->setChecked(c.confuse);
            form->SpinEditRpt->setValue(c.repeats);
            (c.eachChar ? form->RadioButtonRptChar : form->RadioButtonRptTxt)->setChecked(true);
            (c.random ? form->RadioButtonRndTest : form->RadioButtonSeqTest)->setChecked(true);
            checkRandomOnly({});
            checkSequenceOnly({});
            for (QCheckBox* box : c.boxes)
                box->setChecked(true);

            // What the export would render from the window now, from the seed.
            ui::ExportPlan plan = ui::readExportPlan(*form);
            ASSERT_TRUE(plan.hasSet);
            plan.set.seconds = kSeconds;
            plan.settings.seed = kSeed;
            test::NoSpeech silent;
            const std::vector<std::int16_t> rendered = test::renderWith(silent, plan.set, plan.settings);
            const std::int64_t length = std::int64_t(rendered.size() / 2);
            const std::int64_t lead = test::firstSoundFrame(rendered);
            ASSERT_GE(lead, 0);
            ASSERT_GE(length, std::int64_t(kSeconds * audio::kSampleRate));

            test::TapRecorder tap(engine);
            std::int64_t start = -1;
            stopWhen([&] {
                const std::int64_t sound = test::firstSoundFrame(tap.samples());
                start = sound - lead;
                return sound >= 0 && tap.recordedFrames() >= start + length;
            });
            ASSERT_TRUE(playSet());
            ASSERT_GE(start, 0);
            const std::vector<std::int16_t> heard = tap.samples();
            ASSERT_GE(std::int64_t(heard.size()), 2 * (start + length));
            std::size_t firstDiff = 0;
            while (firstDiff < rendered.size() && heard[std::size_t(2 * start) + firstDiff] == rendered[firstDiff])
                ++firstDiff;
            EXPECT_EQ(firstDiff, rendered.size())
                << "the first difference, at frame " << firstDiff / 2 << " of " << length;
        }
    }
};

TEST_F(SetRenderMatchTest, EachRandomSetRendersAsPlaySetPlaysIt)
{
    matchEach({
        {"characters", true, {form->ChkLtr, form->ChkNum, form->ChkSpc}, {}},
        {"words", true, {form->ChkGroup, form->ChkSerial, form->ChkQcode, form->ChkAbv, form->ChkCall,
                         form->ChkPrefix, form->ChkConj}, {}, false, 2, false},
        {"custom pick drawn, with distractors", true, {form->ChkLtr, form->ChkCustom},
         {{"K", ""}, {"CQ", "Calling"}, {"&&", ""}, {"73", ""}}, true},
    });
}

TEST_F(SetRenderMatchTest, EachSequenceSetRendersAsPlaySetPlaysIt)
{
    matchEach({
        {"sequences and alphabet", false, {form->ChkSeq1, form->ChkSeq5, form->ChkAlphabet}, {}},
        {"digits and specials, each twice", false, {form->ChkSeqNumber, form->ChkSeqSpc}, {}, false, 2},
        {"custom pick in order, with distractors", false, {form->ChkSeq2, form->ChkSeqCustom},
         {{"QRL", "Frequency busy"}, {"R", ""}, {"TEST", ""}}, true},
    });
}

}  // namespace
