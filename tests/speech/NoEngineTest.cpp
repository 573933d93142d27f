// Without voice data the speech engine cannot start: the program runs on with
// "Voice" disabled, and nothing waits for speech. The engine starts once per
// process, so this runs in a process of its own, with the data path pointed at
// an empty folder.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/SpeechVoice.h"
#include "player/ItemPlayer.h"
#include "speech/Speech.h"
#include "ui/FormMain.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace ditmora;

namespace {

// Exit code 0 when every check holds; otherwise says which failed.
[[noreturn]] void runWithoutVoiceData()
{
    QTemporaryDir empty;
    setenv("ESPEAK_DATA_PATH", empty.path().toLocal8Bit().constData(), 1);
    audio::AudioEngine engine;
    engine.open(-1);
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };
    {
        ui::FormMain form(engine);
        form.show();
        check(!form.speech->available(), "the engine reports itself available");
        check(!form.chkVoice->isEnabled(), "Voice is enabled");
        check(form.chkVoice->toolTip() == "No speech engine found", "the hint");

        // A setting may still check the box: the player then plays on without names.
        form.chkVoice->setChecked(true);
        form.RadioButtonRptChar->setChecked(true);
        form.SpinEditSpeed->setValue(45);
        form.EditText->setText("ab");
        QElapsedTimer t;
        t.start();
        form.BtnPlayText->click();
        check(t.elapsed() < 3000, "playing waited for speech");
        check(audio::EngineProbe(engine).speechPlacement().end == 0, "something was spoken");

        form.StopRequested = false;
        t.restart();
        form.speech->SpeakText("alpha");
        check(t.elapsed() < 500, "SpeakText waited");
    }
    std::fflush(stderr);
    std::_Exit(failures == 0 ? 0 : 1);
}

TEST(SpeechWithoutEngine, VoiceIsDisabledAndNothingWaits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runWithoutVoiceData(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
