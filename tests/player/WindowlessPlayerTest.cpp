// The players driven through their narrow interfaces alone, with no window: a
// fake answers every read and records every call, so each test sees exactly
// what a player asks for and when.
#include "audio/AudioEngine.h"
#include "player/CharControls.h"
#include "player/CharPlayer.h"
#include "player/ItemControls.h"
#include "player/ItemPlayer.h"
#include "player/SelectionList.h"
#include "player/SetControls.h"
#include "player/StepScheduler.h"
#include "player/TextControls.h"
#include "player/TextSources.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace ditmora::player {
namespace {

// Shared between a FakeDraft and the fixture's drafts list, so a test can still read what a draft
// was given and whether it was shown after the player has dropped the draft it owned.
struct DraftLog {
    QString text;
    bool shown = false;
};

// Writes straight into the shared DraftLog, so the record outlives the draft object that draftMemo
// hands over to its caller.
class FakeDraft : public MemoDraft {
public:
    explicit FakeDraft(std::shared_ptr<DraftLog> log) : log_(std::move(log)) {}
    void append(const QString& text) override { log_->text += text; }
    void show() override { log_->shown = true; }

private:
    std::shared_ptr<DraftLog> log_;
};

// Every value a plain member the test sets; every call appended to `calls`.
class FakeWindow : public CharControls, public ItemControls, public SetControls, public TextControls {
public:
    // The scheduler gets a callable that reads the public stop flag each time it is asked, so a
    // flag a test sets later is seen rather than a copy taken here.
    explicit FakeWindow(audio::AudioEngine& engine)
        : engine_(engine), steps_(engine, [this] { return !stop; }, nullptr)
    {
        // Single shot: one timeout per start, after the interval setPauseTimeout last set; the
        // timeout only sets pauseDone_.
        pauseTimer_.setSingleShot(true);
        pauseTimer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pauseTimer_, &QTimer::timeout, [this] { pauseDone_ = true; });
    }

    audio::AudioEngine& engine() override { return engine_; }
    StepScheduler& steps() override { return steps_; }
    bool stopRequested() const override { return stop; }
    void setStopRequested(bool s) override { stop = s; }
    int speedWpm() const override { return wpm; }
    const SelectionList& customList() const override { return custom_; }
    void setRandomCustomChecked(bool) override {}
    void setRandomCustomEnabled(bool) override {}
    void hideCustomPanel() override {}
    void showStatus(const QString&) override {}
    void showMessage(const QString& text) override { calls.push_back("message " + text); }
    void showMeaning(const QString&, bool) override {}
    void focusAnswerBox() override {}
    void setStartTestOn(bool) override {}

    int toneFrequency() const override { return 600; }
    double noiseGain() const override { return 0.0; }
    int straightKeyWeight() const override { return 0; }
    int noiseLevel() const override { return 0; }
    bool ditDahWanted() const override { return false; }
    void showDitDah(const QString&, bool) override {}
    void hideDitDah() override {}

    int repeatCount() const override { return repeats; }
    bool repeatEachChar() const override { return !wholeText; }
    bool repeatWholeText() const override { return wholeText; }
    int separation() const override { return 0; }
    bool voiceOn() const override { return false; }
    bool selfTestOn() const override { return selfTest; }
    bool fullScreen() const override { return false; }
    QString typedText() const override { return {}; }
    void clearCaption() override {}
    void revealDisplay() override {}
    void collapsePanel() override {}
    void resetFont() override {}
    // Logs the character upper case as the player passed it, then runs onCharacter, which lets a
    // test change a setting, such as the speed, while a text is still playing.
    void showCharacter(const QString&, int, int ch, bool) override
    {
        calls.push_back(QStringLiteral("show ") + QChar(ch));
        if (onCharacter)
            onCharacter();
    }
    void afterCharacter(int) override {}
    void restorePanel() override {}
    bool pauseDone() const override { return pauseDone_; }
    void setPauseDone(bool done) override { pauseDone_ = done; }
    void setPauseTimeout(int ms) override { pauseTimer_.setInterval(ms); }
    // Starting clears pauseDone_ first, so pauseDone() reads false until the timeout fires;
    // stopping leaves the flag as it stands.
    void setPauseTimerRunning(bool on) override
    {
        if (on) {
            pauseDone_ = false;
            pauseTimer_.start();
        } else {
            pauseTimer_.stop();
        }
    }
    void setPitchTimerRunning(bool) override {}
    void speak(const QString&) override {}
    // Logs the item and how it was shown, e.g. "answer ET whole".
    void takeAnswer(const QString& item, bool shownWhole) override
    {
        calls.push_back("answer " + item + (shownWhole ? " whole" : " by character"));
    }
    bool stopEnabled() const override { return stopLit_; }
    void setStopEnabled(bool enabled) override { stopLit_ = enabled; }
    void setPlayButtonsEnabled(bool) override {}
    void clearAfterStop() override {}

    SetSource setSource() const override { return SetSource::File; }
    void showSetPanel(SetSource) override {}
    void setSourceHints(const QString&, const QString&) override {}
    bool startTestOn() const override { return false; }
    void setRepeatModeEnabled(bool) override {}
    void setRepeatEachChar(bool) override {}
    void setHideText(bool) override {}
    void clearBigText() override {}

    void clearMemo() override { calls.push_back("clear memo"); }
    bool memoEmpty() const override { return true; }
    // Each call adds a fresh log, so drafts[i] is the record of the i-th draft asked for, in
    // order.
    std::unique_ptr<MemoDraft> draftMemo() override
    {
        drafts.push_back(std::make_shared<DraftLog>());
        return std::make_unique<FakeDraft>(drafts.back());
    }
    bool splitWords() const override { return false; }
    void setSplitEnabled(bool) override {}

    // Starts true, so nothing plays until a test sets it false.
    bool stop = true;
    int wpm = 45;
    int repeats = 1;
    // True makes repeatEachChar answer false, so repeats go to the whole text.
    bool wholeText = true;
    bool selfTest = false;
    std::function<void()> onCharacter;
    std::vector<QString> calls;
    std::vector<std::shared_ptr<DraftLog>> drafts;

private:
    audio::AudioEngine& engine_;
    StepScheduler steps_;
    SelectionList custom_;
    QTimer pauseTimer_;
    // Starts true, so no pause counts as running until setPauseTimerRunning(true).
    bool pauseDone_ = true;
    bool stopLit_ = false;
};

class WindowlessPlayerTest : public ::testing::Test {
protected:
    // The test stops here if the engine does not open.
    void SetUp() override { ASSERT_TRUE(engine.open(-1)); }
    // Clears the wake callback and noise fill a test may have left on the engine, before the
    // fixture's members are destroyed.
    void TearDown() override
    {
        engine.setWakeCallback({});
        engine.noise().setFill({});
    }

    // Order matters: engine is built before window, which holds a reference to it, and window
    // before chars and items, which are given *window.
    audio::AudioEngine engine;
    std::unique_ptr<FakeWindow> window = std::make_unique<FakeWindow>(engine);
    CharPlayer chars{*window, nullptr};
    ItemPlayer items{*window, chars, nullptr};
};

TEST_F(WindowlessPlayerTest, TheSpeedIsReadForEveryCharacterNotOnceForTheText)
{
    // Each character's sound runs from the step that shows its dit-dah line to
    // the step that hides it. The speed box turned down to 10 WPM while the
    // first character is shown must lengthen the second and the third.
    std::vector<std::int64_t> frames;
    // Records the frame of every scheduler step; for each character one step shows its dit-dah
    // line and a later one hides it.
    window->steps().setObserver([&](std::int64_t frame) { frames.push_back(frame); });
    int shown = 0;
    // Runs as each character is shown; only the first showing drops the speed to 10 WPM, after
    // that character's own sound is already set.
    window->onCharacter = [&] {
        if (++shown == 1)
            window->wpm = 10;
    };
    window->stop = false;
    items.PlayItem("EEE", true);
    items.WaitUntilHeard();
    window->steps().setObserver({});
    // Three E's, each a show step and a hide step, give six frames.
    ASSERT_EQ(frames.size(), 6u);
    // Frames 0–1 span the first E at 45 WPM, frames 2–3 the second at 10 WPM; 45 / 10 = 4.5, so
    // the slow span must lie between 4 and 5 times the fast one.
    const std::int64_t fast = frames[1] - frames[0];
    const std::int64_t slow = frames[3] - frames[2];
    EXPECT_GT(fast, 0);
    // 45 WPM against 10: the unit is some 4.5 times as long.
    EXPECT_GT(slow, 4 * fast);
    EXPECT_LT(slow, 5 * fast);
    // The third E must match the second, so the speed is read again for each character.
    EXPECT_EQ(frames[5] - frames[4], slow);
}

TEST_F(WindowlessPlayerTest, TheAnswerIsTakenOnceAfterEachHearingOfTheItem)
{
    struct Case {
        const char* name;
        bool selfTest;
        int repeats;
        std::vector<QString> calls;
    };
    // With self test on, each of the two hearings of "et" ends with one answer taken for the whole
    // item; with it off no answer is taken at all.
    const Case cases[] = {
        {"no self test", false, 2, {"show E", "show T", "show E", "show T"}},
        {"self test, heard twice",
         true,
         2,
         {"show E", "show T", "answer ET whole", "show E", "show T", "answer ET whole"}},
    };
    // All cases share one fixture, so the call log is cleared and stop is set false again before
    // each play.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->calls.clear();
        window->selfTest = c.selfTest;
        window->repeats = c.repeats;
        window->stop = false;
        items.PlayText("et");
        items.WaitUntilHeard();
        EXPECT_EQ(window->calls, c.calls);
    }
}

TEST_F(WindowlessPlayerTest, ANewerLoadTakesOverTheMemoAndTheOlderDraftIsNeverShown)
{
    // Holds both text files; the folder and files go once the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Big enough that its load hands the event loop a turn before it is done.
    const QString big = dir.filePath("big.txt");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The line is 44 bytes; 44 × 4096 × 128 writes come to 23,068,672 bytes.
        const QByteArray line = QByteArray("the quick brown fox jumps over the lazy dog\n").repeated(4096);
        for (int i = 0; i < 128; ++i)
            file.write(line);
    }
    const QString small = dir.filePath("small.txt");
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cq de qx7rtv\n");
    }
    TextSources source(*window, *window, items, nullptr);
    source.setFileName(big);
    // The dialog closing again while the big file loads: the small one is chosen.
    QTimer::singleShot(0, [&] {
        source.setFileName(small);
        source.LoadTextFile();
    });
    source.LoadTextFile();

    // One draft per load: the older one was written to but never shown, and the newer one holds
    // the small file upper-cased, without its line break.
    ASSERT_EQ(window->drafts.size(), 2u);
    EXPECT_FALSE(window->drafts[0]->shown);
    EXPECT_TRUE(window->drafts[1]->shown);
    EXPECT_EQ(window->drafts[1]->text, "CQ DE QX7RTV");
    // Each load clears the memo once.
    EXPECT_EQ(std::count(window->calls.begin(), window->calls.end(), "clear memo"), 2);
}

}  // namespace
}  // namespace ditmora::player
