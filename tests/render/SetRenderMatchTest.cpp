// A random or sequence set rendered from a seed is, sample for sample, what
// "Play set" plays from the same seed: the same items, drawn in the same order,
// keyed with the same gaps and repeat modes, custom pick and distractors too.
#include "audio/AudioEngine.h"
#include "common/Random.h"
#include "player/FlowFixture.h"
#include "player/RandomSetPlayer.h"
#include "player/SelectionList.h"
#include "player/SequencePlayer.h"
#include "render/RenderFixture.h"
#include "render/SetScripts.h"
#include "render/TapRecorder.h"
#include "ui/ExportPlanReader.h"
#include "ui/FormMain.h"
#include "ui/WindowSetInputs.h"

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

    // Sets the window's boxes, pick and repeat mode as the case has them.
    void choose(const SetCase& c)
    {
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
    }

    void matchEach(const std::vector<SetCase>& cases)
    {
        form->chkVoice->setChecked(false);
        form->TrackBarVolume->setValue(20);
        form->randomSets->setSeed(kSeed);
        form->sequences->setSeed(kSeed);
        for (const SetCase& c : cases) {
            SCOPED_TRACE(c.name);
            choose(c);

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

    std::vector<SetCase> randomCases() const
    {
        return {
            {"characters", true, {form->ChkLtr, form->ChkNum, form->ChkSpc}, {}},
            {"words", true, {form->ChkGroup, form->ChkSerial, form->ChkQcode, form->ChkAbv, form->ChkCall,
                             form->ChkPrefix, form->ChkConj}, {}, false, 2, false},
            {"custom pick drawn, with distractors", true, {form->ChkLtr, form->ChkCustom},
             {{"K", ""}, {"CQ", "Calling"}, {"&&", ""}, {"73", ""}}, true},
        };
    }

    std::vector<SetCase> sequenceCases() const
    {
        return {
            {"sequences and alphabet", false, {form->ChkSeq1, form->ChkSeq5, form->ChkAlphabet}, {}},
            {"digits and specials, each twice", false, {form->ChkSeqNumber, form->ChkSeqSpc}, {}, false, 2},
            {"custom pick in order, with distractors", false, {form->ChkSeq2, form->ChkSeqCustom},
             {{"QRL", "Frequency busy"}, {"R", ""}, {"TEST", ""}}, true},
        };
    }
};

// What a set hands its sink, as lines of text, for a number of items.
class RecordingSink : public player::SetSink {
public:
    explicit RecordingSink(int items) : left_(items) {}
    bool stopped() const override { return left_ <= 0; }
    void setEachChar(bool eachChar) override { events.push_back(eachChar ? "Each Char" : "Whole Text"); }
    void playItem(const QString& text) override { played("item " + text); }
    void playText(const QString& text) override { played("text " + text); }
    void playDistractor(const QString& group) override { played("distractor " + group); }
    void nothingChosen(const char* message) override { events.push_back(message); }

    std::vector<std::string> events;

private:
    void played(const QString& line)
    {
        events.push_back(line.toStdString());
        --left_;
    }
    int left_;
};

TEST_F(SetRenderMatchTest, EachRandomSetRendersAsPlaySetPlaysIt)
{
    matchEach(randomCases());
}

TEST_F(SetRenderMatchTest, EachSequenceSetRendersAsPlaySetPlaysIt)
{
    matchEach(sequenceCases());
}

TEST_F(SetRenderMatchTest, TheExportReadsTheBoxesAndPickAsPlaySetReadsThem)
{
    // Item for item from the same seed, with no sound: what the window's boxes
    // give the set, and what the export's reading of them gives the render.
    std::vector<SetCase> cases = randomCases();
    for (const SetCase& c : sequenceCases())
        cases.push_back(c);
    cases.push_back({"group of six", true, {form->ChkGroup}, {}});
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c);
        form->SpinEditGroupLen->setValue(6);
        const ui::ExportPlan plan = ui::readExportPlan(*form);
        ASSERT_TRUE(plan.hasSet);
        render::SourceSetInputs exported(plan.set);
        ui::WindowSetInputs window(*form);
        RecordingSink heard(80);
        RecordingSink written(80);
        Random windowDraws(kSeed);
        Random renderDraws(kSeed);
        const auto play = c.random ? &player::PlayRandomSets : &player::PlaySequenceSets;
        play(window, heard, windowDraws);
        play(exported, written, renderDraws);
        EXPECT_EQ(heard.events, written.events);
        EXPECT_GE(heard.events.size(), 80u);
    }
}

}  // namespace
