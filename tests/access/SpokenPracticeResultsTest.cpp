// Spoken results of the course and the drill: the sentences, and the speech that
// follows the end of a real session and a real drill on the mixer, after their
// tones and only while the option is on.
#include "access/PracticeFixture.h"
#include "course/SessionPlayer.h"
#include "selftest/SpokenResults.h"
#include "selftest/SpokenVerdict.h"
#include "speech/Speech.h"
#include "speech/Timeline.h"
#include "support/ToneRecorder.h"

#include <QSignalSpy>

namespace {

using namespace ditmora;

TEST(ResultSentencesTest, CourseAndDrillResultsInShortSentences)
{
    struct Case {
        QString said;
        const char* expected;
    };
    const Case cases[] = {
        {selftest::CourseSentence(12, 94.4, true), "Lesson 12: 94 percent"},
        {selftest::CourseSentence(3, 100.0, true), "Lesson 3: 100 percent"},
        // Cut, not rounded: 89.6 must not sound like the 90 that advances.
        {selftest::CourseSentence(5, 89.6, true), "Lesson 5: 89 percent"},
        {selftest::CourseSentence(5, 0.0, true), "Lesson 5: 0 percent"},
        {selftest::CourseSentence(2, 0.0, false), "Lesson 2: nothing to judge"},
        {selftest::DrillSentence(18, 20, 452), "Drill: 18 of 20 right, 452 milliseconds on average"},
        {selftest::DrillSentence(0, 3, 0), "Drill: 0 of 3 right"},
        {selftest::DrillSentence(0, 0, 0), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.said, c.expected);
}

class SpokenPracticeResultsTest : public test::PracticeFixture {
protected:
    void SetUp() override
    {
        PracticeFixture::SetUp();
        if (!form->speech->available())
            GTEST_SKIP() << "no espeak-ng English voice data on this machine";
        recorder = std::make_unique<test::ToneRecorder>(engine);
        timeline = std::make_unique<test::Timeline>(engine);
    }
    void TearDown() override
    {
        timeline.reset();
        recorder.reset();
        PracticeFixture::TearDown();
    }

    void speakResults(bool on)
    {
        form->spokenResults->setSpeaksVerdict(on);
        form->spokenResults->setSpeaksScore(false);
    }

    // Waits until the mixer has gone quiet: nothing speaks, nothing is queued.
    bool quiet()
    {
        return test::waitUntil([&] { return !engine.speech().sounding() && !engine.tone().busy(); }, 20000);
    }

    bool heardInside(const test::Timeline::Span& span) const
    {
        for (const auto& b : recorder->bursts())
            if (b.start < span.end && b.end > span.start)
                return true;
        return false;
    }

    // One sentence, placed after every tone before it, and heard.
    void expectOneSentenceAfterTheTones(const char* what)
    {
        SCOPED_TRACE(what);
        // The sentence is said from the event loop once the window has ended.
        ASSERT_TRUE(test::waitUntil([&] { return !timeline->speechSpans().empty(); }, 10000)) << "nothing was said";
        ASSERT_TRUE(quiet());
        const auto spans = timeline->spans();
        ASSERT_GE(spans.size(), 2u);
        const auto speech = timeline->speechSpans();
        ASSERT_EQ(speech.size(), 1u);
        EXPECT_TRUE(spans.back().speech) << "a tone came after the result";
        for (const auto& s : spans)
            if (!s.speech)
                EXPECT_LE(s.start, speech[0].start) << "a tone placed after the result";
        EXPECT_TRUE(heardInside(speech[0])) << "the sentence was placed but never sounded";
        // A pause between the last tone heard and the voice: the learner is
        // still writing the last character.
        std::int64_t lastTone = -1;
        for (const auto& b : recorder->bursts())
            if (b.end <= speech[0].start)
                lastTone = std::max(lastTone, b.end);
        ASSERT_GE(lastTone, 0);
        EXPECT_GE(speech[0].start - lastTone,
                  std::int64_t(selftest::SpokenResults::kResultPauseMs) * audio::kSampleRate / 1000 * 9 / 10)
            << "the result was said " << (speech[0].start - lastTone) * 1000 / audio::kSampleRate
            << " ms after the last tone";
    }

    std::unique_ptr<test::ToneRecorder> recorder;
    std::unique_ptr<test::Timeline> timeline;
};

TEST_F(SpokenPracticeResultsTest, ACourseSessionEndsWithItsResultSpoken)
{
    speakResults(true);
    course::CourseWindow* course = openCourse();
    course->startSession();
    ASSERT_TRUE(test::waitUntil([&] { return course->player().heardGroups().size() >= 4; }, 30000));
    course->EditCopy->setPlainText(QString::fromStdString(course->player().heardGroups()));
    course->stopSession();
    ASSERT_TRUE(course->lastResult().has_value());
    expectOneSentenceAfterTheTones("course, option on");

    // Off: the next session ends in silence.
    speakResults(false);
    const std::size_t before = timeline->speechSpans().size();
    course->startSession();
    ASSERT_TRUE(test::waitUntil([&] { return !course->player().heardGroups().empty(); }, 30000));
    course->stopSession();
    ASSERT_TRUE(quiet());
    QTest::qWait(300);
    EXPECT_EQ(timeline->speechSpans().size(), before);
}

TEST_F(SpokenPracticeResultsTest, AStoppedDrillEndsWithItsScoreSpoken)
{
    speakResults(true);
    stats::DrillWindow* drill = openDrill();
    QSignalSpy placed(drill, &stats::DrillWindow::characterPlaced);
    QSignalSpy judged(drill, &stats::DrillWindow::judged);
    drill->start();
    ASSERT_TRUE(test::waitUntil([&] { return placed.count() >= 1; }, 10000));
    // Answered once the character has been heard, right.
    ASSERT_TRUE(test::waitUntil([&] { return stats::DrillWindow::Clock::now() >= drill->heardAt(); }, 10000));
    drill->answer(drill->current(), stats::DrillWindow::Clock::now());
    ASSERT_EQ(judged.count(), 1);
    drill->stop();
    expectOneSentenceAfterTheTones("drill");

    // A drill stopped before any answer has nothing to say.
    const std::size_t before = timeline->speechSpans().size();
    drill->start();
    drill->stop();
    ASSERT_TRUE(quiet());
    QTest::qWait(300);
    EXPECT_EQ(timeline->speechSpans().size(), before);
}

}  // namespace
