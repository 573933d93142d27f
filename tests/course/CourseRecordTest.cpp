/*
 * Checks how a judged Koch course session becomes history. A helper builds a fixed CourseResult
 * from a sent text and a copy. The first test turns it with courseSitting into sitting info plus
 * one answer per sent character. The second records it with recordCourseResult beside a self-test
 * answer in a real LearnerHistory file, reads the file back with readHistory and computes the
 * figures from its rows.
 */
#include "course/CourseRecord.h"
#include "stats/HistoryFigures.h"
#include "stats/HistoryReader.h"
#include "stats/LearnerHistory.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ditmora::course {
namespace {

// Builds a two-minute lesson-3 result at 25 WPM character speed and 15 WPM effective Farnsworth
// speed, starting at a fixed epoch second so the sitting's times are predictable; judgeCopy
// supplies the per-character judgement the conversion reads.
CourseResult judgedSession(const std::u32string& sent, const std::u32string& copy)
{
    CourseResult r;
    // Fixed at 1,800,000,000 s after the epoch; 120 s later gives the 120,000 ms span checked
    // below.
    r.started = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    r.ended = r.started + std::chrono::seconds(120);
    r.lesson = 3;
    r.speed = {25.0, 15.0, morse::Spacing::Farnsworth};
    r.judgement = judgeCopy(sent, copy);
    return r;
}

TEST(CourseRecord, EverySentCharacterBecomesOneAnswerOfACourseSitting)
{
    // K copied, M mistaken for N, U copied, R missed; the space between groups
    // is no answer.
    const CourseSitting s = courseSitting(judgedSession(U"KM UR", U"KN U"));
    // The course speeds, held as doubles in the result, arrive as whole WPM in the sitting info,
    // and the set is named from the lesson number.
    EXPECT_EQ(s.info.kind, stats::SittingKind::Course);
    EXPECT_EQ(s.info.wpm, 25);
    EXPECT_EQ(s.info.effectiveWpm, 15);
    EXPECT_EQ(s.info.set, QStringLiteral("Koch lesson 3"));
    EXPECT_EQ(s.info.endMs - s.info.startMs, 120'000);
    // Four sent letters give four answers; the group space is not counted.
    ASSERT_EQ(s.items.size(), 4u);
    const struct {
        const char* sent;
        const char* received;
        stats::Verdict verdict;
    } expected[] = {
        {"K", "K", stats::Verdict::Correct},
        {"M", "N", stats::Verdict::Wrong},
        {"U", "U", stats::Verdict::Correct},
        {"R", "", stats::Verdict::Timeout},
    };
    // SCOPED_TRACE tags any failure with the sent letter, so a wrong row is named in the output.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].sent);
        EXPECT_EQ(s.items[i].sent, QString::fromLatin1(expected[i].sent));
        EXPECT_EQ(s.items[i].received, QString::fromLatin1(expected[i].received));
        EXPECT_EQ(s.items[i].verdict, expected[i].verdict);
    }
}

TEST(CourseRecord, ARecordedSessionCountsInTheFiguresWithoutPullingAnswerTimesToZero)
{
    // The temporary directory removes the database file when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("history.sqlite");
    {
        // The inner scope destroys the history after flush, so readHistory below opens a file no
        // longer held by a writer.
        stats::LearnerHistory history(path);
        // A self-test answer with a real answer time, then a course session.
        const auto test = history.beginSitting({stats::SittingKind::SelfTest, 1'700'000'000'000, 0, 20, 0, "Letters"});
        // The self-test answer carries an 800 ms answer time; it is the only K answer with a time.
        history.record(test, {1'700'000'001'000, "K", "K", stats::Verdict::Correct, 800, false, false});
        history.endSitting(test, 1'700'000'002'000);
        // Adds one sitting with four answers, giving five rows in all with the self-test answer.
        recordCourseResult(history, judgedSession(U"KM UR", U"KN U"));
        ASSERT_TRUE(history.store().flush());
    }
    std::vector<stats::HistoryRow> rows;
    QString error;
    ASSERT_TRUE(stats::readHistory(path, &rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 5u);
    // An empty filter takes every row.
    const stats::HistoryFigures f = stats::computeFigures(rows, {});
    for (const stats::CharFigure& c : f.characters) {
        if (c.ch == QLatin1Char('K')) {
            // K is sent twice, once per sitting, and copied right both times; the median staying
            // at 800 shows the course answer adds no time to it.
            EXPECT_EQ(c.sent, 2);
            EXPECT_EQ(c.correct, 2);
            EXPECT_EQ(c.medianMs, 800);  // the course's copy adds no time
        }
    }
    ASSERT_FALSE(f.confusions.empty());
    // The only confusion in the rows is the course's M copied as N, so it must come first.
    EXPECT_EQ(f.confusions.front().sent, QLatin1Char('M'));
    EXPECT_EQ(f.confusions.front().typed, QLatin1Char('N'));
}

}  // namespace
}  // namespace ditmora::course
