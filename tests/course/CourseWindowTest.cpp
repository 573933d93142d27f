#include "audio/AudioEngine.h"
#include "course/CourseWindow.h"
#include "course/SessionPlayer.h"
#include "support/TestSupport.h"
#include "support/ToneRecorder.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::course;

namespace {

constexpr double kUnitFrames = 1.2 / 30 * audio::kSampleRate;  // 30 WPM

// What a listener at the mixer's output heard: bursts read back as characters,
// by their lengths (a dah is three units, a character gap three, a word gap seven).
std::string decode(const std::vector<test::ToneRecorder::Burst>& bursts)
{
    static const std::string_view letters = "ETIANMSURWDKGOHVF?L?PJBXCYZQ";  // by tree index
    std::string text;
    int node = 0;
    auto flush = [&] {
        if (node > 0)
            text += node - 1 < int(letters.size()) ? letters[std::size_t(node - 1)] : '?';
        node = 0;
    };
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        if (i > 0) {
            const double gap = double(bursts[i].start - bursts[i - 1].end);
            if (gap > 2 * kUnitFrames)
                flush();
            if (gap > 5 * kUnitFrames)
                text += ' ';
        }
        const bool dah = double(bursts[i].end - bursts[i].start) > 2 * kUnitFrames;
        node = 2 * node + (dah ? 2 : 1);
    }
    flush();
    return text;
}

class CourseWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.open();
        settingsPath = dir.filePath("ditmora.ini");
        QFile file(settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[KochCourse]\nLesson=2\nCharacterWpm=30\nEffectiveWpm=30\nVoice=0\nGroupLength=3\n"
                   "SessionMinutes=0.5\nRiseMs=5\nSpacing=farnsworth\n");
    }

    CourseWindow::Environment environment()
    {
        return {&engine, settingsPath, [] { return 700; }, [] { return false; }};
    }

    audio::AudioEngine engine;
    QTemporaryDir dir;
    QString settingsPath;
};

}  // namespace

TEST_F(CourseWindowTest, ASessionIsHeardInOrderAndTheCopyJudged)
{
    CourseWindow window(environment());
    window.show();
    ASSERT_EQ(window.SpinLesson->value(), 2);
    test::ToneRecorder recorder(engine);
    window.setSeed(1234);
    QTest::mouseClick(window.BtnStart, Qt::LeftButton);
    ASSERT_TRUE(window.player().playing());
    const std::string groups = window.plannedGroups();
    ASSERT_GE(groups.size(), 12u);
    const std::string firstGroups = groups.substr(0, 11);  // three groups of three

    // Typing while it plays, as a learner does; the sound goes on regardless.
    ASSERT_TRUE(test::waitUntil([&] { return decode(recorder.bursts()).size() >= 12; }));
    QTest::keyClicks(window.EditCopy, "u u u");
    ASSERT_TRUE(test::waitUntil([&] { return decode(recorder.bursts()).size() >= 10 + firstGroups.size() + 2; }));
    window.EditCopy->clear();
    QTest::keyClicks(window.EditCopy, QString::fromStdString(firstGroups).toLower());
    QTest::mouseClick(window.BtnStop, Qt::LeftButton);
    ASSERT_FALSE(window.player().playing());

    // The introduction (the new character U five times), then the groups in order.
    const std::string heard = decode(recorder.bursts());
    EXPECT_EQ(heard.substr(0, 10), "U U U U U ");
    EXPECT_EQ(heard.substr(10, firstGroups.size()), firstGroups);
    const auto bursts = recorder.bursts();
    for (std::size_t i = 0; i + 1 < bursts.size(); ++i)  // the last one may be cut by the stop
        EXPECT_GT(bursts[i].peak, 127 * 256 * 9 / 10) << "full level, like the classic tone; burst " << i;

    // Judged against what was heard before the stop: the copy of the first three
    // groups is all right, and whatever else had sounded counts as missed.
    ASSERT_TRUE(window.lastResult().has_value());
    const CourseResult& result = *window.lastResult();
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.lesson, 2);
    EXPECT_EQ(result.sent.substr(0, firstGroups.size()), firstGroups);
    EXPECT_EQ(result.judgement.characters.size(), std::count_if(result.sent.begin(), result.sent.end(),
                                                                [](char c) { return c != ' '; }));
    EXPECT_EQ(result.judgement.copied, 9u);
    EXPECT_TRUE(window.TextResult->toPlainText().contains(QString::fromStdString(firstGroups.substr(0, 3))));
    EXPECT_FALSE(window.LabelAccuracy->text().isEmpty());
}

TEST_F(CourseWindowTest, NextLessonOfferedAtNinetyPercentNotAtEightyNine)
{
    CourseWindow window(environment());
    window.show();
    window.judgeAndShow("KMU KMU KMU K", "KMU KMU KMU X", true);
    EXPECT_NEAR(window.lastResult()->judgement.accuracy, 90.0, 1e-9);
    EXPECT_TRUE(window.BtnNextLesson->isVisible());
    EXPECT_EQ(window.BtnNextLesson->text(), "Lesson 3 adds R");
    EXPECT_TRUE(window.LabelTrouble->text().contains("K"));

    std::string sent, copy;
    for (int i = 0; i < 100; ++i) {
        sent += "KMU"[i % 3];
        copy += i < 11 ? 'X' : "KMU"[i % 3];
    }
    window.judgeAndShow(sent, QString::fromStdString(copy), true);
    EXPECT_NEAR(window.lastResult()->judgement.accuracy, 89.0, 1e-9);
    EXPECT_FALSE(window.BtnNextLesson->isVisible());
    EXPECT_EQ(window.SpinLesson->value(), 2) << "below 90 % the lesson stays";

    window.judgeAndShow("KMU", "KMU", true);
    QTest::mouseClick(window.BtnNextLesson, Qt::LeftButton);
    EXPECT_EQ(window.SpinLesson->value(), 3);
    EXPECT_EQ(window.settings().lesson, 3);

    window.ChkAutoAdvance->setChecked(true);
    window.judgeAndShow("KMUR", "KMUR", true);
    EXPECT_EQ(window.SpinLesson->value(), 4) << "advanced without asking";
    EXPECT_FALSE(window.BtnNextLesson->isVisible());

    // The choices are in the settings file for the next run.
    CourseWindow again(environment());
    EXPECT_EQ(again.settings().lesson, 4);
    EXPECT_TRUE(again.settings().autoAdvance);
}

TEST_F(CourseWindowTest, TheMainWindowStartingEndsTheSessionWithoutCuttingItsSound)
{
    bool mainPlaying = false;
    CourseWindow::Environment env = environment();
    env.mainPlaying = [&] { return mainPlaying; };
    CourseWindow window(env);
    window.show();
    window.startSession();
    ASSERT_TRUE(window.player().playing());
    ASSERT_TRUE(test::waitUntil([&] { return engine.timelineEnd() > 0; }));
    mainPlaying = true;
    ASSERT_TRUE(test::waitUntil([&] { return !window.player().playing(); }));
    EXPECT_TRUE(window.BtnStart->isEnabled());
    EXPECT_TRUE(window.lastResult().has_value());
    EXPECT_FALSE(window.lastResult()->completed);
    EXPECT_TRUE(window.LabelProgress->text().contains("main window"));
    EXPECT_GT(engine.timelineEnd(), 0) << "what was placed is left to play";
}
