#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <mutex>
#include <thread>

#include "ManualAudio.h"
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "practice/SendingWindow.h"
#include "stats/HistoryReader.h"
#include "stats/LearnerHistory.h"
#include "support/AccessibleCheck.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"

namespace ditmora::keying {
namespace {

using namespace std::chrono;

// X11 key codes and key syms of the two Ctrl keys: the paddles by default.
constexpr quint32 kLeftCtrlCode = 37;
constexpr quint32 kRightCtrlCode = 105;
constexpr quint32 kLeftCtrlSym = 0xffe3;
constexpr quint32 kRightCtrlSym = 0xffe4;

// Modem lines set by hand from the test while the key polls them on its thread.
struct FakePort {
    std::mutex mutex;
    keying::LineState state;
    bool present = true;
    std::string openError;
};

class FakeLines final : public ModemLines {
public:
    explicit FakeLines(std::shared_ptr<FakePort> port) : port_(std::move(port)) {}
    std::string open(const std::string&) override
    {
        std::lock_guard lock(port_->mutex);
        return port_->openError;
    }
    std::optional<LineState> read() override
    {
        std::lock_guard lock(port_->mutex);
        if (!port_->present)
            return std::nullopt;
        return port_->state;
    }
    std::string error() const override { return "The serial port ttyFAKE0 stopped answering."; }
    void close() override {}

private:
    std::shared_ptr<FakePort> port_;
};

class SendingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open();
        history = std::make_unique<stats::LearnerHistory>(historyPath());
        window = makeWindow();
    }
    void TearDown() override
    {
        window.reset();
        audio::EngineProbe(engine).setOutputTap({});
    }

    QString historyPath() const { return dir.filePath("history.sqlite"); }
    std::unique_ptr<SendingWindow> makeWindow()
    {
        SendingWindow::Environment env;
        env.engine = &engine;
        env.settingsFile = dir.filePath("ditmora.ini");
        env.pitch = [] { return 700; };
        env.mainPlaying = [this] { return mainPlaying; };
        env.history = history.get();
        env.ports = [] { return std::vector<PortInfo>{{"ttyFAKE0", "/dev/ttyFAKE0", "Key interface"}}; };
        env.serialLines = [this] { return std::make_unique<FakeLines>(port); };
        auto w = std::make_unique<SendingWindow>(std::move(env));
        w->setSeed(11);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    void ownText(const QString& text, int wpm, KeyerMode mode = KeyerMode::Straight)
    {
        window->ComboSource->setCurrentIndex(window->ComboSource->findData(int(TextSource::Own)));
        window->EditOwnText->setText(text);
        window->SpinWpm->setValue(wpm);
        window->ComboKeyer->setCurrentIndex(window->ComboKeyer->findData(int(mode)));
    }
    // A key of the keyboard, sent the way the toolkit delivers it.
    void key(bool press, int qtKey, quint32 code = 0, quint32 sym = 0)
    {
        QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier, code, sym, 0);
        QApplication::sendEvent(window->BtnStop->isEnabled() ? static_cast<QWidget*>(window->BtnStop) : window.get(), &e);
        // A release may be held back a moment, in case the window system is
        // repeating the key; played by hand, no frame passes meanwhile.
        if (manual && !press)
            QTest::qWait(30);
    }
    // From here on the test plays the engine's frames itself: keying is timed
    // to the frame, however late the machine lets this thread run.
    void playByHand()
    {
        manual = std::make_unique<test::ManualAudio>(engine);
        manual->playMs(50);
    }
    // Time passes: played by hand, or slept through.
    void pass(milliseconds length)
    {
        if (manual)
            manual->playMs(static_cast<double>(length.count()));
        else
            std::this_thread::sleep_for(length);
    }
    // A mark of `units` on the straight key (Space), then a gap of `gapUnits`.
    void mark(double units, double gapUnits, milliseconds unit)
    {
        key(true, Qt::Key_Space);
        pass(duration_cast<milliseconds>(unit * units));
        key(false, Qt::Key_Space);
        pass(duration_cast<milliseconds>(unit * gapUnits));
    }
    void waitForDecoded(const QString& text)
    {
        EXPECT_TRUE(test::waitUntil([&] { return window->LabelDecoded->text().startsWith(text); }, 5000))
            << window->LabelDecoded->text().toStdString();
    }

    QTemporaryDir dir;
    audio::AudioEngine engine;
    std::unique_ptr<stats::LearnerHistory> history;
    std::unique_ptr<SendingWindow> window;
    bool mainPlaying = false;
    std::shared_ptr<FakePort> port = std::make_shared<FakePort>();
    std::unique_ptr<test::ManualAudio> manual;
};

// Keyed on the keyboard's straight key at 12 WPM: the sidetone sounds each mark
// at its keyed length on the mixer, the text is read back as it is sent, the
// fist is measured against 1 and 3 units, and the sitting lands in the history
// as sending.
TEST_F(SendingWindowTest, StraightKeyIsHeardDecodedJudgedAndRecorded)
{
    playByHand();
    test::ToneRecorder recorder(engine);
    ownText("test", 12);
    ASSERT_EQ(window->text(), "TEST");
    window->BtnStart->click();
    ASSERT_TRUE(window->running());
    pass(milliseconds(50));
    const milliseconds unit(100);
    // T E S T
    mark(3, 3, unit);
    mark(1, 3, unit);
    mark(1, 1, unit);
    mark(1, 1, unit);
    mark(1, 3, unit);
    mark(3, 0, unit);
    waitForDecoded("TES");
    pass(milliseconds(1200));
    waitForDecoded("TEST");
    window->BtnStop->click();
    ASSERT_FALSE(window->running());
    ASSERT_TRUE(window->lastResult().has_value());
    const SendingResult& r = *window->lastResult();
    EXPECT_EQ(r.decoded, U"TEST");
    EXPECT_EQ(r.judgement.copied, 4u);
    EXPECT_NEAR(r.fist.dit.mean, 1.0, 0.25);
    EXPECT_NEAR(r.fist.dah.mean, 3.0, 0.5);
    EXPECT_EQ(r.fist.dit.count, 4);
    EXPECT_EQ(r.fist.dah.count, 2);
    EXPECT_NEAR(r.fist.elementGap.mean, 1.0, 0.3);
    EXPECT_NEAR(r.fist.characterGap.mean, 3.0, 0.6);
    EXPECT_TRUE(window->TextResult->toPlainText().contains("Dah/dit ratio"));

    // The sidetone: one burst per mark, each as long as keyed plus its falling
    // edge, the first within a couple of blocks of its key-down.
    const std::vector<KeyEdge> edges = window->keyedEdges();
    ASSERT_EQ(edges.size(), 12u);
    ASSERT_TRUE(test::waitUntil([&] { return recorder.bursts().size() >= 6; }, 5000));
    const auto bursts = recorder.bursts();
    ASSERT_EQ(bursts.size(), 6u);
    EXPECT_GE(bursts[0].start, edges[0].frame);
    EXPECT_LE(bursts[0].start - edges[0].frame, 2 * audio::kBlockFrames);
    for (std::size_t k = 0; k < bursts.size(); ++k) {
        const std::int64_t keyed = edges[2 * k + 1].frame - edges[2 * k].frame;
        EXPECT_NEAR(bursts[k].end - bursts[k].start, keyed + 110, audio::kBlockFrames) << "mark " << k;
    }

    ASSERT_TRUE(history->store().flush());
    std::vector<stats::HistoryRow> rows;
    QString error;
    ASSERT_TRUE(stats::readHistory(historyPath(), &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& row : rows) {
        EXPECT_EQ(row.sitting.kind, stats::SittingKind::Sending);
        EXPECT_EQ(row.sitting.set, "Own text");
        EXPECT_EQ(row.sitting.wpm, 12);
        EXPECT_EQ(row.item.verdict, stats::Verdict::Correct);
    }
}

// Keys do nothing before Start, while the main window plays an exercise,
// or when another window is the active one; sending does not start over a
// playing exercise.
TEST_F(SendingWindowTest, KeysBeforeStartElsewhereOrDuringAnExerciseAreIgnored)
{
    test::ToneRecorder recorder(engine);
    ownText("e", 20);
    mark(1, 1, milliseconds(60));
    mainPlaying = true;
    window->BtnStart->click();
    EXPECT_FALSE(window->running());
    EXPECT_TRUE(window->LabelStatus->text().contains("playing"));
    mainPlaying = false;
    window->ComboBlock->setCurrentIndex(window->ComboBlock->findData(128));
    window->BtnStart->click();
    ASSERT_TRUE(window->running());
    EXPECT_EQ(audio::EngineProbe(engine).outputBlockFrames(), 128) << "the sidetone's block";
    mainPlaying = true;
    mark(1, 1, milliseconds(60));
    EXPECT_TRUE(window->LabelStatus->text().contains("playing"));
    mainPlaying = false;

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    mark(1, 1, milliseconds(60));
    QTest::qWait(150);
    EXPECT_TRUE(window->keyedEdges().empty());
    EXPECT_TRUE(recorder.bursts().empty());
    window->BtnStop->click();
    EXPECT_TRUE(window->LabelStatus->text().contains("Nothing"));
}

// A key held past the stuck limit: the sidetone stops and the window says so;
// released, the key works again.
TEST_F(SendingWindowTest, StuckKeyIsSilencedAndSaidUntilReleased)
{
    playByHand();
    test::ToneRecorder recorder(engine);
    ownText("e e", 20);
    window->SpinStuck->setValue(KeyingSettings::kMinStuckSeconds);
    window->BtnStart->click();
    pass(milliseconds(50));
    key(true, Qt::Key_Space);
    pass(milliseconds(KeyingSettings::kMinStuckSeconds * 1000 + 100));
    ASSERT_TRUE(test::waitUntil([&] { return window->LabelStatus->text().contains("held down"); }, 8000));
    const auto silenced = recorder.bursts();
    ASSERT_EQ(silenced.size(), 1u);
    const std::int64_t limit = KeyingSettings::kMinStuckSeconds * audio::kSampleRate;
    EXPECT_NEAR(silenced[0].end - silenced[0].start, limit, 2 * audio::kBlockFrames + 110);
    pass(milliseconds(100));
    EXPECT_EQ(recorder.bursts().size(), 1u);
    key(false, Qt::Key_Space);
    pass(milliseconds(20));
    ASSERT_TRUE(test::waitUntil([&] { return window->LabelStatus->text().contains("released"); }, 5000));
    mark(1, 1, milliseconds(60));
    pass(milliseconds(100));
    EXPECT_EQ(recorder.bursts().size(), 2u);
    window->BtnStop->click();
}

// A key held on X: after the repeat delay the key comes as release and press
// pairs of one timestamp, not all marked as auto-repeat. It stays one mark, and
// the stuck-key warning comes.
TEST_F(SendingWindowTest, HeldKeyRepeatedByTheWindowSystemStaysOneMark)
{
    ownText("e e", 20);
    window->SpinStuck->setValue(KeyingSettings::kMinStuckSeconds);
    window->BtnStart->click();
    auto send = [&](bool press, quint64 ms) {
        QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 65, 0x20, 0);
        e.setTimestamp(ms);
        QApplication::sendEvent(window->BtnStop, &e);
    };
    quint64 ms = 100000;
    send(true, ms);
    QTest::qWait(300);
    const auto start = steady_clock::now();
    bool warned = false;
    while (!warned && steady_clock::now() - start < seconds(8)) {
        ms += 33;
        send(false, ms);
        send(true, ms);
        QTest::qWait(33);
        warned = window->LabelStatus->text().contains("held down");
    }
    EXPECT_TRUE(warned) << window->LabelStatus->text().toStdString();
    send(false, ms + 50);
    ASSERT_TRUE(test::waitUntil([&] { return window->LabelStatus->text().contains("released"); }, 5000));
    const std::vector<KeyEdge> edges = window->keyedEdges();
    ASSERT_EQ(edges.size(), 2u);  // one mark, closed at the stuck limit
    EXPECT_NEAR(static_cast<double>(edges[1].frame - edges[0].frame),
                KeyingSettings::kMinStuckSeconds * audio::kSampleRate, 2 * audio::kBlockFrames);
    window->BtnStop->click();
}

// Paddles through the keyer, with the Ctrl keys told apart by their key codes:
// dah, then dit squeezed in, both released during the dit. Mode A ends there;
// mode B adds the opposite element.
TEST_F(SendingWindowTest, PaddlesSqueezedDecodeByIambicMode)
{
    struct Case {
        KeyerMode mode;
        std::u32string decoded;
    };
    playByHand();
    for (const Case& c : {Case{KeyerMode::IambicA, U"N"}, Case{KeyerMode::IambicB, U"K"}}) {
        ownText("k", 10, c.mode);
        window->BtnStart->click();
        ASSERT_TRUE(window->running());
        pass(milliseconds(50));
        // A unit of 120 ms: dah 0..360, gap to 480, dit 480..600.
        key(true, Qt::Key_Control, kRightCtrlCode, kRightCtrlSym);
        pass(milliseconds(100));
        key(true, Qt::Key_Control, kLeftCtrlCode, kLeftCtrlSym);
        pass(milliseconds(440));
        key(false, Qt::Key_Control, kRightCtrlCode, kRightCtrlSym);
        key(false, Qt::Key_Control, kLeftCtrlCode, kLeftCtrlSym);
        pass(milliseconds(2500));
        window->BtnStop->click();
        ASSERT_TRUE(window->lastResult().has_value());
        EXPECT_EQ(window->lastResult()->decoded, c.decoded) << int(c.mode);
    }
}

// A key on the serial port keys like the keyboard; a port that cannot be opened
// or goes away is reported in the window, and the keyboard keeps working.
TEST_F(SendingWindowTest, SerialPortKeysAndItsFailuresLeaveTheKeyboardWorking)
{
    ownText("e e e", 20);
    ASSERT_EQ(window->ComboPort->count(), 2);
    window->ComboPort->setCurrentIndex(1);
    {
        std::lock_guard lock(port->mutex);
        port->openError = "The serial port ttyFAKE0 is in use by another program.";
    }
    window->BtnStart->click();
    ASSERT_TRUE(window->running());
    EXPECT_TRUE(window->LabelStatus->text().contains("in use")) << window->LabelStatus->text().toStdString();
    EXPECT_TRUE(window->LabelStatus->text().contains("keyboard"));
    mark(1, 1, milliseconds(60));
    ASSERT_TRUE(test::waitUntil([&] { return window->keyedEdges().size() == 2; }, 5000));
    window->BtnStop->click();

    {
        std::lock_guard lock(port->mutex);
        port->openError.clear();
    }
    window->BtnStart->click();
    auto line = [&](bool closed) {
        std::lock_guard lock(port->mutex);
        port->state.dsr = closed;
    };
    line(true);
    QTest::qWait(60);
    line(false);
    ASSERT_TRUE(test::waitUntil([&] { return window->keyedEdges().size() == 2; }, 5000));
    {
        std::lock_guard lock(port->mutex);
        port->present = false;
    }
    ASSERT_TRUE(test::waitUntil([&] { return window->LabelStatus->text().contains("stopped answering"); }, 5000));
    QTest::qWait(600);  // a word's gap
    mark(1, 1, milliseconds(60));
    ASSERT_TRUE(test::waitUntil([&] { return window->keyedEdges().size() == 4; }, 5000));
    window->BtnStop->click();
    EXPECT_EQ(window->lastResult()->decoded, U"E E");  // one from each key
}

// A port that opens but is gone at its very first reading (a cable that
// rattled loose as the key was plugged in) is still reported.
TEST_F(SendingWindowTest, SerialPortLostAtItsFirstReadingIsReported)
{
    ownText("e", 20);
    window->ComboPort->setCurrentIndex(1);
    {
        std::lock_guard lock(port->mutex);
        port->present = false;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        window->BtnStart->click();
        ASSERT_TRUE(window->running());
        EXPECT_TRUE(test::waitUntil([&] { return window->LabelStatus->text().contains("stopped answering"); }, 5000))
            << window->LabelStatus->text().toStdString();
        window->BtnStop->click();
    }
}

// Every control named and reachable by key; the settings come back in a new
// window (the next start of the program).
TEST_F(SendingWindowTest, AccessibleAndSettingsKept)
{
    test::expectAccessible(window.get());
    ownText("cq de", 27, KeyerMode::IambicA);
    window->SpinWeight->setValue(60);
    window->SpinDebounce->setValue(8);
    window->SpinStuck->setValue(30);
    window->ChkDahMemory->setChecked(false);
    window->ComboBlock->setCurrentIndex(window->ComboBlock->findData(512));
    window->close();
    window = makeWindow();
    EXPECT_EQ(window->ComboSource->currentData().toInt(), int(TextSource::Own));
    EXPECT_EQ(window->EditOwnText->text(), "cq de");
    EXPECT_EQ(window->text(), "CQ DE");
    // Letters the Morse table lacks are left out, never turned into '?'.
    window->EditOwnText->setText(QString::fromUtf8("73 \u043f\u0440\u0438 es"));
    EXPECT_EQ(window->text(), "73 ES");
    EXPECT_EQ(window->SpinWpm->value(), 27);
    EXPECT_EQ(window->ComboKeyer->currentData().toInt(), int(KeyerMode::IambicA));
    EXPECT_EQ(window->SpinWeight->value(), 60);
    EXPECT_EQ(window->SpinDebounce->value(), 8);
    EXPECT_EQ(window->SpinStuck->value(), 30);
    EXPECT_FALSE(window->ChkDahMemory->isChecked());
    EXPECT_TRUE(window->ChkDitMemory->isChecked());
    EXPECT_EQ(window->ComboBlock->currentData().toInt(), 512);
}

// The window opens at the size its controls want, with nothing to scroll; on
// a screen too short for them (a laptop at scale factor 2) it can be made
// smaller, and the controls scroll instead of hanging off the screen.
TEST_F(SendingWindowTest, OpensWholeAndScrollsWhenMadeSmallerThanItsControls)
{
    QApplication::processEvents();
    EXPECT_FALSE(window->Scroll->verticalScrollBar()->isVisible());
    EXPECT_GE(window->height(), window->Scroll->widget()->minimumSizeHint().height());
    window->resize(window->width(), 360);
    ASSERT_TRUE(test::waitUntil([&] { return window->Scroll->verticalScrollBar()->isVisible(); }, 2000));
    EXPECT_EQ(window->height(), 360);
    window->Scroll->ensureWidgetVisible(window->LabelStatus);
    const QPoint status = window->LabelStatus->mapTo(window.get(), QPoint(0, 0));
    EXPECT_GE(status.y(), 0);
    EXPECT_LE(status.y(), window->height());
}

}  // namespace
}  // namespace ditmora::keying
