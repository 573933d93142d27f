/*
 * Drives the Koch course window end to end against a real audio engine. A tone recorder captures
 * the bursts the mixer played, and decode reads them back as text by their lengths at 30 WPM. Each
 * test builds the window from a settings file written in SetUp and starts, stops or judges a
 * session. It then checks what was heard, what was judged, what the window shows and what is kept
 * for the next run.
 */
#include "audio/AudioEngine.h"
#include "practice/CourseWindow.h"
#include "morse/MorseTable.h"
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
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::course;

namespace {

// One Morse unit at 30 WPM is 1.2 / 30 = 0.04 s, expressed in sample frames.
constexpr double kUnitFrames = 1.2 / 30 * audio::kSampleRate;  // 30 WPM

// What a listener at the mixer's output heard: bursts read back as characters,
// by their lengths (a dah is three units, a character gap three, a word gap seven).
std::string decode(const std::vector<test::ToneRecorder::Burst>& bursts)
{
    // Walks a binary tree of characters: each burst moves the node to 2n+1 for a dit or 2n+2 for a
    // dah, and node − 1 indexes this string. A dit then a dah goes 0 → 1 → 4, reading index 3.
    // Nodes past the end, or a '?' in the string, give '?'.
    static const std::string_view letters = "ETIANMSURWDKGOHVF?L?PJBXCYZQ";  // by tree index
    std::string text;
    int node = 0;
    // Emits the character reached so far and restarts at the root; a node of 0 means nothing is
    // pending, so repeated flushes add nothing.
    auto flush = [&] {
        if (node > 0)
            text += node - 1 < int(letters.size()) ? letters[std::size_t(node - 1)] : '?';
        node = 0;
    };
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        if (i > 0) {
            const double gap = double(bursts[i].start - bursts[i - 1].end);
            // Gaps are split halfway between the ideal lengths: over two units ends a character
            // (gap of three), over five units also ends a word (gap of seven).
            if (gap > 2 * kUnitFrames)
                flush();
            if (gap > 5 * kUnitFrames)
                text += ' ';
        }
        // Bursts longer than two units are dahs (three units), shorter ones dits (one unit).
        const bool dah = double(bursts[i].end - bursts[i].start) > 2 * kUnitFrames;
        node = 2 * node + (dah ? 2 : 1);
    }
    flush();
    return text;
}

class CourseWindowTest : public ::testing::Test {
protected:
    // The settings file holds lesson 2 at 30 WPM for both speeds, so decode's fixed unit matches.
    // The voice is off, so only tones are recorded, and a half-minute session uses groups of
    // three.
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
        // The last callable is what the window asks to see whether the main window is playing; it
        // returns false here, and one test replaces it.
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
    // The spin box shows the lesson read from the settings file.
    ASSERT_EQ(window.SpinLesson->value(), 2);
    test::ToneRecorder recorder(engine);
    // A fixed seed makes the planned groups the same on every run.
    window.setSeed(1234);
    QTest::mouseClick(window.BtnStart, Qt::LeftButton);
    ASSERT_TRUE(window.player().playing());
    const std::string groups = window.plannedGroups();
    ASSERT_GE(groups.size(), 12u);
    // Eleven characters are three groups of three plus the two spaces between them.
    const std::string firstGroups = groups.substr(0, 11);  // three groups of three

    // Typing while it plays, as a learner does; the sound goes on regardless.
    ASSERT_TRUE(test::waitUntil([&] { return decode(recorder.bursts()).size() >= 12; }));
    QTest::keyClicks(window.EditCopy, "u u u");
    // Waits until the whole of the first three groups plus two more characters have been heard, so
    // the stop below comes after them.
    ASSERT_TRUE(test::waitUntil([&] { return decode(recorder.bursts()).size() >= 10 + firstGroups.size() + 2; }));
    window.EditCopy->clear();
    // The copy is typed in lower case and still judged right, so judging ignores case.
    QTest::keyClicks(window.EditCopy, QString::fromStdString(firstGroups).toLower());
    QTest::mouseClick(window.BtnStop, Qt::LeftButton);
    ASSERT_FALSE(window.player().playing());

    // The introduction (the new character U five times), then the groups in order.
    const std::string heard = decode(recorder.bursts());
    EXPECT_EQ(heard.substr(0, 10), "U U U U U ");
    EXPECT_EQ(heard.substr(10, firstGroups.size()), firstGroups);
    const auto bursts = recorder.bursts();
    // Each burst must peak above 90 % of 127 × 256 = 32512, that is above 29260.
    for (std::size_t i = 0; i + 1 < bursts.size(); ++i)  // the last one may be cut by the stop
        EXPECT_GT(bursts[i].peak, 127 * 256 * 9 / 10) << "full level, like the classic tone; burst " << i;

    // Judged against what was heard before the stop: the copy of the first three
    // groups is all right, and whatever else had sounded counts as missed.
    ASSERT_TRUE(window.lastResult().has_value());
    const CourseResult& result = *window.lastResult();
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.lesson, 2);
    EXPECT_EQ(result.sent.substr(0, firstGroups.size()), firstGroups);
    // The judgement has one entry per sent character, spaces excluded, so the sent text holds only
    // what was heard by the stop.
    EXPECT_EQ(result.judgement.characters.size(), std::count_if(result.sent.begin(), result.sent.end(),
                                                                [](char c) { return c != ' '; }));
    // Only the nine characters of the first three groups were copied; anything sent after them
    // counts as missed.
    EXPECT_EQ(result.judgement.copied, 9u);
    EXPECT_TRUE(window.TextResult->toPlainText().contains(QString::fromStdString(firstGroups.substr(0, 3))));
    EXPECT_FALSE(window.LabelAccuracy->text().isEmpty());
}

TEST_F(CourseWindowTest, NextLessonOfferedAtNinetyPercentNotAtEightyNine)
{
    CourseWindow window(environment());
    window.show();
    // Ten characters with one wrong is exactly 90 %, the least that offers the next lesson; the
    // sent K copied as X is named as trouble.
    window.judgeAndShow("KMU KMU KMU K", "KMU KMU KMU X", true);
    EXPECT_NEAR(window.lastResult()->judgement.accuracy, 90.0, 1e-9);
    EXPECT_TRUE(window.BtnNextLesson->isVisible());
    EXPECT_EQ(window.BtnNextLesson->text(), "Lesson 3 adds R");
    EXPECT_TRUE(window.LabelTrouble->text().contains("K"));

    std::string sent, copy;
    // A hundred characters with the first eleven copied as X gives 89 %, one point below the
    // threshold.
    for (int i = 0; i < 100; ++i) {
        sent += "KMU"[i % 3];
        copy += i < 11 ? 'X' : "KMU"[i % 3];
    }
    window.judgeAndShow(sent, QString::fromStdString(copy), true);
    EXPECT_NEAR(window.lastResult()->judgement.accuracy, 89.0, 1e-9);
    EXPECT_FALSE(window.BtnNextLesson->isVisible());
    // A result under 90 % must neither show the button nor change the lesson.
    EXPECT_EQ(window.SpinLesson->value(), 2) << "below 90 % the lesson stays";

    window.judgeAndShow("KMU", "KMU", true);
    // Clicking the offered button moves both the spin box and the settings to lesson 3.
    QTest::mouseClick(window.BtnNextLesson, Qt::LeftButton);
    EXPECT_EQ(window.SpinLesson->value(), 3);
    EXPECT_EQ(window.settings().lesson, 3);

    window.ChkAutoAdvance->setChecked(true);
    // With auto-advance on, a passing result at lesson 3 moves straight to 4 and hides the button.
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
    // Captures the local flag by reference, so setting it later is seen by the window's next
    // check.
    env.mainPlaying = [&] { return mainPlaying; };
    CourseWindow window(env);
    window.show();
    window.startSession();
    ASSERT_TRUE(window.player().playing());
    // Waits until the engine holds placed sound, so the session has really begun before the main
    // window takes over.
    ASSERT_TRUE(test::waitUntil([&] { return engine.timelineEnd() > 0; }));
    mainPlaying = true;
    ASSERT_TRUE(test::waitUntil([&] { return !window.player().playing(); }));
    EXPECT_TRUE(window.BtnStart->isEnabled());
    EXPECT_TRUE(window.lastResult().has_value());
    EXPECT_FALSE(window.lastResult()->completed);
    EXPECT_TRUE(window.LabelProgress->text().contains("main window"));
    // The session ends, but sound already placed on the engine's timeline stays there to play.
    EXPECT_GT(engine.timelineEnd(), 0) << "what was placed is left to play";
}

TEST_F(CourseWindowTest, TheIntroductionIsHeardOnlyAndTheCopyStaysOpenAfterTheLastSound)
{
    CourseWindow window(environment());
    window.show();
    window.setSeed(99);
    // Two seconds keeps the session short enough to reach its end within the test.
    window.setSessionSeconds(2.0);
    window.startSession();
    ASSERT_TRUE(window.player().playing());
    const std::string groups = window.plannedGroups();

    // Keys during the introduction are not copy: they are refused, and the
    // window says the introduction is for listening.
    ASSERT_FALSE(window.player().copyOpen());
    QTest::keyClicks(window.EditCopy, "uu");
    EXPECT_TRUE(window.EditCopy->toPlainText().isEmpty());
    EXPECT_TRUE(window.LabelProgress->text().contains("Listen only")) << window.LabelProgress->text().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return window.player().copyOpen(); }));
    EXPECT_FALSE(window.EditCopy->isReadOnly());

    // The learner writes a beat behind: the last group is typed after the last
    // sound has stopped, and counts.
    ASSERT_TRUE(test::waitUntil([&] { return !window.player().playing(); }));
    // After the last sound the window waits for the rest of the copy instead of judging at once.
    EXPECT_TRUE(window.finishingCopy());
    EXPECT_FALSE(window.lastResult().has_value()) << "judged the instant the sound stopped";
    EXPECT_TRUE(window.BtnCheck->isEnabled());
    EXPECT_TRUE(window.LabelProgress->text().contains("Enter")) << window.LabelProgress->text().toStdString();
    // Typing a beat behind the sound, well inside the grace period, must still count.
    QTest::qWait(345);
    QTest::keyClicks(window.EditCopy, QString::fromStdString(groups).toLower());
    QTest::keyClick(window.EditCopy, Qt::Key_Return);
    ASSERT_TRUE(window.lastResult().has_value());
    const CourseResult& result = *window.lastResult();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.sent, groups);
    // No extra characters and 100 % accuracy: the late-typed groups matched the sent text exactly.
    EXPECT_EQ(result.judgement.extra, 0u);
    EXPECT_DOUBLE_EQ(result.judgement.accuracy, 100.0);
    EXPECT_FALSE(window.finishingCopy());
    EXPECT_TRUE(window.EditCopy->isReadOnly());
    EXPECT_TRUE(window.BtnStart->isEnabled());
}

// Left alone, the copy is judged a while after the learner's last key (Check
// and Alt+K are pressed in tests/access).
TEST_F(CourseWindowTest, AfterTheLastSoundTheCopyIsJudgedByItselfWhenTheLearnerStopsTyping)
{
    CourseWindow window(environment());
    window.show();
    window.setSessionSeconds(0.5);
    window.startSession();
    ASSERT_TRUE(test::waitUntil([&] { return window.finishingCopy(); }));
    const auto ended = std::chrono::steady_clock::now();
    QTest::keyClicks(window.EditCopy, "k");
    // Allows three grace periods before giving up, so a slow machine does not fail the wait.
    ASSERT_TRUE(test::waitUntil([&] { return !window.finishingCopy(); }, 3 * CourseWindow::kFinishGraceMs));
    // At least one grace period must pass between the last sound and the judgement.
    EXPECT_GE(std::chrono::steady_clock::now() - ended, std::chrono::milliseconds(CourseWindow::kFinishGraceMs));
    ASSERT_TRUE(window.lastResult().has_value());
    EXPECT_EQ(window.lastResult()->copy, U"k");
    EXPECT_TRUE(window.lastResult()->completed);
}

TEST_F(CourseWindowTest, StopCountsOnlyTheCharactersHeardToTheirLastSound)
{
    CourseWindow window(environment());
    window.show();
    window.setSeed(5);
    window.setSessionSeconds(3.0);
    test::ToneRecorder recorder(engine);
    window.startSession();
    const std::string groups = window.plannedGroups();
    // Each group character's bursts, in order after the introduction's fifteen
    // (U five times).
    std::vector<std::size_t> firstBurst;
    // The introduction's U has three elements, played five times, so the group characters begin at
    // burst 15.
    std::size_t burst = 15;
    std::string letters;
    for (const char ch : groups) {
        if (ch == ' ')
            continue;
        letters += ch;
        firstBurst.push_back(burst);
        // Advances by the character's number of dits and dahs, each one burst; the pushed value is
        // that character's first burst.
        burst += std::size_t(morse::elementCount(morse::morseWord(ch)));
    }
    // A closing entry lets firstBurst[i + 1] − 1 give the last burst of every character, the last
    // included.
    firstBurst.push_back(burst);

    // Stopped while the second group character sounds: its first sound has been
    // heard, its last not.
    std::int64_t before = 0;
    // Samples the heard frame in the same step as the bursts, so `before` is known to lie past the
    // start of the second character's first burst.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const auto b = recorder.bursts();
            before = engine.heardFrame();
            return b.size() > firstBurst[1] && before > b[firstBurst[1]].start;
        },
        20000));
    window.stopSession();
    const std::int64_t after = engine.heardFrame();
    ASSERT_TRUE(window.lastResult().has_value());

    // Whole when its last burst had ended by the stop; cut or unheard otherwise.
    const auto bursts = recorder.bursts();
    std::size_t wholeBefore = 0, wholeAfter = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // The character's last burst; if it was never recorded the stop came before it, and the
        // counting ends.
        const std::size_t last = firstBurst[i + 1] - 1;
        if (last >= bursts.size())
            break;
        // The burst's end is exclusive, so end − 1 is its final frame.
        const std::int64_t lastSound = bursts[last].end - 1;
        // Characters whole by `before` must be counted; those not whole even by `after` must not
        // be, so the count lies between the two.
        wholeBefore += lastSound < before ? 1 : 0;
        wholeAfter += lastSound < after ? 1 : 0;
    }
    const std::string& sent = window.lastResult()->sent;
    const auto counted = std::size_t(std::count_if(sent.begin(), sent.end(), [](char c) { return c != ' '; }));
    EXPECT_GE(counted, wholeBefore);
    EXPECT_LE(counted, wholeAfter) << "a character cut by the stop was counted as sent";
    EXPECT_EQ(window.lastResult()->judgement.characters.size(), counted);
}

TEST_F(CourseWindowTest, TheJudgedTextBreaksBetweenGroupsWithTheRowsAligned)
{
    CourseWindow window(environment());
    window.resize(520, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::string sent;
    QString copy;
    // Group lengths cycle five, three and six. Every fourth group from the second loses its second
    // character, and every fifth from the third gains an E, so missed and extra marks both appear.
    for (int g = 0; g < 80; ++g) {
        const std::string group = g % 3 == 0 ? "KMUKM" : g % 3 == 1 ? "MUK" : "UUKMMK";
        sent += (g ? " " : "") + group;
        // A missed character in some groups, an extra one in others.
        QString typed = QString::fromStdString(group);
        if (g % 4 == 1)
            typed.remove(1, 1);
        if (g % 5 == 2)
            typed += 'E';
        copy += (g ? " " : "") + typed;
    }
    window.judgeAndShow(sent, copy, true);
    QTextDocument* document = window.TextResult->document();
    // Asking for the document size forces every block to be laid out, so lineCount below is
    // meaningful.
    document->documentLayout()->documentSize();  // lays every block out
    int lines = 0;
    QString sentBack;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        ++lines;
        // Each non-empty block is one sent row and one copy row joined by a line separator, so
        // exactly two layout lines means neither row wrapped.
        ASSERT_EQ(block.layout()->lineCount(), 2) << "a row wrapped: " << block.text().toStdString();
        const QStringList rows = block.text().split(QChar::LineSeparator);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].size(), rows[1].size()) << "the rows stop lining up";
        EXPECT_LE(QFontMetrics(window.TextResult->font()).horizontalAdvance(rows[0]),
                  window.TextResult->viewport()->width())
            << "a line is wider than the field";
        const QString line = rows[0].simplified();
        // A line must start at a group, not at the space that separated it from the previous one.
        EXPECT_FALSE(rows[0].front().isSpace()) << "a line begins with a group break";
        sentBack += (sentBack.isEmpty() ? "" : " ") + line;
    }
    EXPECT_GE(lines, 3) << "80 groups fit on two lines";
    // The groups come back whole and in order: no group was cut at a line end.
    QString expected = QString::fromStdString(sent);
    // Non-breaking spaces are removed from the rows before comparing, so the result must be
    // exactly the sent groups in order.
    EXPECT_EQ(sentBack.remove(QChar::Nbsp).simplified().split(' '), expected.split(' '));
}

TEST_F(CourseWindowTest, AnOwnOrderThatCannotBeUsedIsRefusedWithItsReason)
{
    // Overwrites the settings file with lesson 2 and the given own order; false if the file cannot
    // be opened.
    auto settingsWith = [&](const char* ownOrder) {
        QFile file(settingsPath);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QByteArray("[KochCourse]\nLesson=2\nOrder=own\nOwnOrder=") + ownOrder + "\n");
        return true;
    };
    // K appears twice, so the order cannot be used.
    ASSERT_TRUE(settingsWith("K M K R"));
    CourseWindow window(environment());
    window.show();
    EXPECT_EQ(window.settings().order, OrderKind::Lcwo);
    ASSERT_TRUE(window.LabelCourseNotice->isVisible());
    const QString notice = window.LabelCourseNotice->text();
    EXPECT_TRUE(notice.contains("more than once")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("LCWO")) << notice.toStdString();
    // The notice is plain text, so the order's own characters are not read as markup.
    EXPECT_EQ(window.LabelCourseNotice->textFormat(), Qt::PlainText);

    // A usable order says nothing.
    ASSERT_TRUE(settingsWith("K M R"));
    CourseWindow again(environment());
    again.show();
    EXPECT_EQ(again.settings().order, OrderKind::Own);
    EXPECT_FALSE(again.LabelCourseNotice->isVisible());
}
