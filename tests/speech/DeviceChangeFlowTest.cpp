// A change in the set of output devices while a character sounds: the output is
// reopened on the new default, and the character that was cut off plays again,
// whole, before the run goes on.
#include "ui/Lifecycle.h"
#include "audio/AudioEngine.h"
#include "player/FlowFixture.h"
#include "support/ToneRecorder.h"

#include <gtest/gtest.h>

using namespace ditmora;

namespace {

class DeviceChangeFlowTest : public test::FlowFixture {};

}  // namespace

TEST_F(DeviceChangeFlowTest, TheCharacterCutOffByADeviceChangeIsPlayedAgainWhole)
{
    test::ToneRecorder recorder(engine);
    form->SpinEditSpeed->setValue(20);  // a unit of 60 ms: a dash is 180 ms
    bool switched = false;
    when([&] { return recorder.bursts().size() >= 2; },
         [&] {
             switched = true;
             form->lifecycle->SetupAudioDevices(true);
         });
    form->EditText->setText("0E");
    form->BtnPlayText->click();  // returns when the run is over
    ASSERT_TRUE(switched);

    // Bursts whose sound ran on to its natural end: a dash heard whole lasts its
    // three units less the release (four fifths) plus the fade from the peak.
    const auto bursts = recorder.bursts();
    const double dash = double(3 * 60 * audio::kSampleRate / 1000) * 4 / 5 + 127;
    const double dot = double(60 * audio::kSampleRate / 1000) * 4 / 5 + 127;
    ASSERT_GE(bursts.size(), 6u);
    // The run ends with the whole "0" (five dashes) and then the "E" (a dot).
    const std::size_t n = bursts.size();
    for (std::size_t i = n - 6; i < n - 1; ++i)
        EXPECT_NEAR(double(bursts[i].end - bursts[i].start), dash, 30.0) << "dash " << i - (n - 6);
    EXPECT_NEAR(double(bursts[n - 1].end - bursts[n - 1].start), dot, 30.0);
    // Before them, the first dashes of the "0" as far as they sounded before the switch.
    EXPECT_GE(n, 7u);
    EXPECT_LE(n, 10u) << "more than the cut-off start was heard twice";
}
