// The character drill's choices: the Koch lesson's characters as a set, the
// timing (standard, as the course keys, or classic), the pitch taken at each
// start, what is kept in the settings file, and answers typed before the sound
// has ended.
#include "audio/AudioEngine.h"
#include "common/Random.h"
#include "morse/MorseTable.h"
#include "morse/StandardSynth.h"
#include "render/TapRecorder.h"
#include "settings/IniFile.h"
#include "practice/DrillWindow.h"
#include "stats/HistoryFigures.h"
#include "stats/LearnerHistory.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

// Each test gets a fresh directory with a history database and a settings file preset to lesson 3
// in LCWO order, against an opened audio engine.
class DrillWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open(-1);
        history = std::make_unique<LearnerHistory>(dir.path() + "/history.sqlite");
        settingsPath = dir.filePath("ditmora.ini");
        // Later tests call write again to replace the whole file, sections and all.
        write("[KochCourse]\nLesson=3\nOrder=lcwo\n");
    }

    void write(const QByteArray& content)
    {
        QFile file(settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The pitch callable reads the fixture's member when called, so a change to `pitch` is seen at
    // the next start; wpm is the main window's speed used until one is chosen.
    DrillWindow::Sound sound(int wpm = 30)
    {
        DrillWindow::Sound s;
        s.wpm = wpm;
        s.pitch = [this] { return pitch; };
        s.settingsFile = settingsPath;
        return s;
    }

    // Answers the character awaited, `afterMs` after its last sound, and waits
    // for the next one.
    void answerAndWait(DrillWindow& drill, QSignalSpy& placed, int afterMs)
    {
        const int before = int(placed.count());
        drill.answer(drill.current(), drill.heardAt() + std::chrono::milliseconds(afterMs));
        ASSERT_TRUE(test::waitUntil([&] { return placed.count() > before; }));
    }

    QTemporaryDir dir;
    audio::AudioEngine engine;
    std::unique_ptr<LearnerHistory> history;
    QString settingsPath;
    int pitch = 600;
};

TEST_F(DrillWindowTest, TheKochLessonsCharactersAreASetOfTheDrill)
{
    DrillWindow drill(engine, *history, sound());
    drill.show();
    // Four sets, with the Koch lesson's characters selectable by the DrillSet value as index.
    ASSERT_EQ(drill.ComboDrillSet->count(), 4);
    drill.ComboDrillSet->setCurrentIndex(int(DrillSet::KochLesson));
    EXPECT_EQ(drill.ComboDrillSet->currentText(), "Koch lesson 3 (K M U R)");
    QSignalSpy placed(&drill, &DrillWindow::characterPlaced);
    drill.start();
    QString drawn;
    for (int i = 0; i < 4; ++i) {
        drawn += drill.current();
        // Answering 150 ms after each character's sound; each answer is right, so the drill moves
        // on to the next one.
        answerAndWait(drill, placed, 150);
    }
    drill.stop();
    for (const QChar ch : drawn)
        EXPECT_TRUE(QString("KMUR").contains(ch)) << drawn.toStdString();

    // The course moved on: the next opening offers its new lesson.
    write("[KochCourse]\nLesson=5\nOrder=lcwo\n[Drill]\nSet=koch-lesson\n");
    DrillWindow later(engine, *history, sound());
    later.show();
    EXPECT_EQ(later.ComboDrillSet->currentText(), "Koch lesson 5 (K M U R E S)");
}

TEST_F(DrillWindowTest, SpeedSetAndTimingAreKeptAndHostileValuesFallBack)
{
    {
        // Nothing in the Drill section yet, so the speed comes from sound(22).
        DrillWindow drill(engine, *history, sound(22));
        EXPECT_EQ(drill.SpinDrillSpeed->value(), 22) << "the main window's speed until one is chosen";
        EXPECT_EQ(drill.settings().timing, DrillTiming::Standard) << "standard timing, as the course";
        drill.SpinDrillSpeed->setValue(33);
        drill.ComboDrillSet->setCurrentIndex(int(DrillSet::LettersDigits));
        drill.ComboDrillTiming->setCurrentIndex(int(DrillTiming::Classic));
    }
    {
        // A new window shows the speed, set and timing chosen in the first, read back from the
        // settings file.
        DrillWindow again(engine, *history, sound(22));
        EXPECT_EQ(again.SpinDrillSpeed->value(), 33);
        EXPECT_EQ(again.ComboDrillSet->currentIndex(), int(DrillSet::LettersDigits));
        EXPECT_EQ(again.ComboDrillTiming->currentIndex(), int(DrillTiming::Classic));
        settings::IniFile ini;
        ini.load(settingsPath);
        EXPECT_EQ(ini.value("KochCourse", "Lesson"), "3") << "the course's section was kept";
    }
    // Speeds out of range or with trailing text, unknown or empty set names, a bare number as set
    // and unknown timing words each fall back.
    const QByteArray hostile[] = {
        "[Drill]\nWpm=9999\nSet=everything\nTiming=\x01\n",
        "[Drill]\nWpm=-5\nSet=\nTiming=CLASSICAL\n",
        "[Drill]\nWpm=4\nSet=3\nTiming=\n",
        "[Drill]\nWpm=20abc\n",
    };
    for (const QByteArray& content : hostile) {
        write(content);
        DrillWindow drill(engine, *history, sound(22));
        // Every hostile file must give the main window's speed, the letter set and standard
        // timing.
        EXPECT_EQ(drill.SpinDrillSpeed->value(), 22) << content.toStdString();
        EXPECT_EQ(drill.settings().set, DrillSet::Letters) << content.toStdString();
        EXPECT_EQ(drill.settings().timing, DrillTiming::Standard) << content.toStdString();
    }
}

// The character the drill plays, as the mixer made it, against the standard
// keyer's samples for it at the pitch of the moment.
TEST_F(DrillWindowTest, ItKeysWithStandardTimingAtTheCurrentPitchAndLeavesTheRandomSequenceAlone)
{
    DrillWindow drill(engine, *history, sound(25));
    drill.show();
    // The pitch is changed before each start, showing it is read at every start and not once at
    // construction.
    for (const int hz : {600, 850}) {
        SCOPED_TRACE(hz);
        pitch = hz;
        test::TapRecorder tap(engine);
        QSignalSpy placed(&drill, &DrillWindow::characterPlaced);
        drill.start();
        // Exactly one characterPlaced is expected by the time start returns.
        ASSERT_EQ(placed.count(), 1);
        const QChar ch = drill.current();
        morse::SynthOptions synth;
        synth.frequency = hz;
        synth.sampleRate = audio::kSampleRate;
        // The reference keyer uses 25 WPM for both speeds, matching sound(25), with standard
        // Farnsworth spacing.
        morse::StandardKeyer keyer({25.0, 25.0, morse::Spacing::Farnsworth}, synth);
        const std::vector<std::int16_t> expected = keyer.character(morse::morseWord(ch.unicode())).samples;
        // Waits until the character's sound is over, so the tap holds all of it before the stop.
        ASSERT_TRUE(test::waitUntil([&] { return DrillWindow::Clock::now() > drill.heardAt(); }));
        drill.stop();
        const std::vector<std::int16_t> heard = tap.samples();
        std::size_t first = 0;
        // Reads every second sample of the tap, the first of each pair, and skips leading silence
        // to find where the character begins.
        while (first < heard.size() / 2 && heard[2 * first] == 0)
            ++first;
        // Both from their first sample that is not zero.
        std::size_t lead = 0;
        while (lead < expected.size() && expected[lead] == 0)
            ++lead;
        const std::size_t length = expected.size() - lead;
        ASSERT_GT(length, 0u);
        ASSERT_GE(heard.size() / 2, first + length);
        std::size_t same = 0;
        // Counts matching samples from the first non-zero one; a full match means the drill's
        // character is sample for sample the keyer's.
        while (same < length && heard[2 * (first + same)] == expected[lead + same])
            ++same;
        EXPECT_EQ(same, length) << ch.toLatin1() << ": first difference at sample " << same;
        // Stops the tone and pauses so the next pitch starts from silence.
        engine.tone().stop();
        QTest::qWait(100);
    }

    // Starting the drill does not reseed the generator every other exercise
    // shares: a seeded run replays.
    auto firstDraws = [&] {
        Random::shared().seed(4242);
        drill.start();
        const QChar ch = drill.current();
        drill.stop();
        return QString(ch) + QString::number(Random::shared()(1 << 30));
    };
    const QString once = firstDraws();
    QTest::qWait(20);
    EXPECT_EQ(firstDraws(), once);
}

TEST_F(DrillWindowTest, AnAnswerTypedBeforeTheSoundEndedIsEarlyAndHasNoReactionTime)
{
    DrillWindow drill(engine, *history, sound(30));
    drill.show();
    QSignalSpy placed(&drill, &DrillWindow::characterPlaced);
    QSignalSpy judged(&drill, &DrillWindow::judged);
    QSignalSpy ended(&drill, &DrillWindow::ended);
    drill.start();
    // Answering 40 ms before the sound ended is early: it counts as right but has no reaction
    // time, reported as −1.
    answerAndWait(drill, placed, -40);
    EXPECT_EQ(drill.lastReactionMs(), -1);
    ASSERT_EQ(judged.count(), 1);
    EXPECT_TRUE(judged[0][0].toBool());
    EXPECT_EQ(judged[0][1].toInt(), -1);
    EXPECT_TRUE(drill.LabelDrillResult->text().contains("early")) << drill.LabelDrillResult->text().toStdString();
    // The second answer, 300 ms after the sound, is the only reaction time, so the mean is 300.
    answerAndWait(drill, placed, 300);
    EXPECT_EQ(drill.lastReactionMs(), 300);
    const QString score = drill.LabelDrillScore->text();
    EXPECT_TRUE(score.contains("2 of 2 right")) << score.toStdString();
    EXPECT_TRUE(score.contains("mean reaction 300 ms")) << score.toStdString();
    EXPECT_TRUE(score.contains("1 early")) << score.toStdString();
    drill.stop();
    ASSERT_EQ(ended.count(), 1);
    // The ended signal's third argument is the mean reaction; 300 shows the early answer was left
    // out of it.
    EXPECT_EQ(ended[0][2].toInt(), 300) << "the early answer pulled the mean reaction down";
}

}  // namespace

namespace {

// The history keeps an early drill answer with a time of 0; the statistics'
// answer times leave it out, as the drill's own mean does.
TEST(DrillHistory, EarlyAnswersAreLeftOutOfTheMedianAnswerTime)
{
    std::vector<HistoryRow> rows;
    // Two early answers stored with time 0 beside two timed ones; left out, only 300 and 420
    // remain, and the expected median is 300.
    for (const int ms : {0, 0, 300, 420}) {
        HistoryRow row;
        row.sittingId = 1;
        row.sitting.kind = SittingKind::Drill;
        row.sitting.startMs = 1'700'000'000'000;
        row.item.sent = row.item.received = "K";
        row.item.verdict = Verdict::Correct;
        row.item.answerMs = ms;
        rows.push_back(row);
    }
    const HistoryFigures figures = computeFigures(rows, HistoryFilter{});
    ASSERT_EQ(figures.characters.size(), 1u);
    // The early answers still count as right, even though their times are left out.
    EXPECT_EQ(figures.characters[0].correct, 4) << "early answers still count as right";
    EXPECT_EQ(figures.characters[0].medianMs, 300);
}

}  // namespace
