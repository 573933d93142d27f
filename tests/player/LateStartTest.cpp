// An output that starts taking samples two seconds after it opens, as a stream on
// a sound server's idle or suspended sink does. The run that wakes the rested
// output must be heard whole and in order, and the display must wait with it.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "player/FlowFixture.h"
#include "player/StepScheduler.h"
#include "support/LateOutput.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

using namespace ditmora;
using namespace std::chrono;

namespace {

constexpr auto kStartDelay = milliseconds(2000);

class LateStartTest : public test::FlowFixture {
protected:
    void SetUp() override
    {
        audio::EngineProbe(engine).setOutputOpener(test::LateOutput::opener(kStartDelay, logs));
        FlowFixture::SetUp();
    }
    void TearDown() override
    {
        audio::EngineProbe(engine).setOutputTap({});
        FlowFixture::TearDown();
    }

    // Waits for the output to rest, then from its next start on records the first
    // frame of every block mixed: block k of the next output's log.
    bool restThenRecordBlocks()
    {
        if (!test::waitUntil([&] { return audio::EngineProbe(engine).resting(); }))
            return false;
        audio::EngineProbe(engine).setOutputTap([this](const std::int16_t*, int, std::int64_t first) {
            std::lock_guard lock(mutex);
            blockFirst.push_back(first);
        });
        return true;
    }

    // When the listener hears mixer frame `frame` of the newest output.
    std::optional<steady_clock::time_point> heardAt(std::int64_t frame) const
    {
        std::lock_guard lock(mutex);
        const int block = logs->back()->blockFrames;
        for (std::size_t k = 0; k < blockFirst.size(); ++k)
            if (frame >= blockFirst[k] && frame < blockFirst[k] + block)
                return logs->back()->heardAt(k * std::size_t(block) + std::size_t(frame - blockFirst[k]));
        return std::nullopt;
    }

    std::shared_ptr<std::vector<std::shared_ptr<test::LateOutput::Log>>> logs =
        std::make_shared<std::vector<std::shared_ptr<test::LateOutput::Log>>>();
    mutable std::mutex mutex;
    std::vector<std::int64_t> blockFirst;
};

// Dots and dashes as heard: a burst longer than two units is a dash.
std::string elements(const std::vector<test::ToneRecorder::Burst>& bursts, int unitMs)
{
    std::string out;
    const std::int64_t twoUnits = 2 * std::int64_t(unitMs) * audio::kSampleRate / 1000;
    for (const auto& b : bursts)
        out += b.end - b.start > twoUnits ? '-' : '.';
    return out;
}

}  // namespace

TEST_F(LateStartTest, AfterARestTheRunIsHeardWholeInOrderAndTheDisplayWaitsForIt)
{
    ASSERT_TRUE(restThenRecordBlocks());
    std::vector<std::pair<std::int64_t, steady_clock::time_point>> steps;  // frame, when shown
    form->steps->setObserver([&](std::int64_t frame) { steps.emplace_back(frame, steady_clock::now()); });
    const std::size_t outputsBefore = logs->size();

    const auto click = steady_clock::now();
    form->EditText->setText("PARIS PARIS");
    form->BtnPlayText->click();  // returns when the run is over, as heard
    form->steps->setObserver({});
    ASSERT_EQ(logs->size(), outputsBefore + 1) << "the run did not wake the output";
    // Let the last block be taken.
    const auto& log = *logs->back();
    test::waitUntil([&] { return false; }, 100);

    std::vector<std::int16_t> heard;
    {
        std::lock_guard lock(log.mutex);
        heard = log.left;
    }
    const auto bursts = test::ToneRecorder::burstsIn(heard);
    // .--. .- .-. .. ... twice, each element whole: a dot is one unit of 27 ms
    // at 45 WPM, a dash three, heard until the release has faded.
    const std::string paris = ".--..-.-......";
    EXPECT_EQ(elements(bursts, 27), paris + paris);
    const auto audible = [](int units) { return double(units * 27 * audio::kSampleRate / 1000) * 4 / 5 + 127; };
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const double length = double(bursts[i].end - bursts[i].start);
        EXPECT_NEAR(length, audible(length > audible(2) ? 3 : 1), 30.0) << "element " << i << " was cut";
    }
    ASSERT_FALSE(bursts.empty());
    const auto firstSound = log.heardAt(std::size_t(bursts.front().start));
    ASSERT_TRUE(firstSound);
    EXPECT_GE(*firstSound - click, kStartDelay);

    // Every display step (each character, the status line) shows when its own
    // sample comes out, not while the output has not started yet.
    ASSERT_GE(steps.size(), 10u);
    for (const auto& [frame, shownAt] : steps) {
        if (frame < blockFirst.front())
            continue;  // shown outside the run (the idle status), at once
        const auto due = heardAt(frame);
        ASSERT_TRUE(due) << "a step for frame " << frame << " that was never played";
        const double late = duration<double, std::milli>(shownAt - *due).count();
        // Margins for a loaded machine: the fault is a display seconds ahead.
        EXPECT_GE(late, -10.0) << "shown " << -late << " ms before it was heard";
        EXPECT_LE(late, 1000.0) << "shown " << late << " ms after it was heard";
    }
}
