// The figures of the statistics window from known histories, and the CSV
// export and import.
#include "course/CopyJudge.h"
#include "course/CourseRecord.h"
#include "stats/HistoryCsv.h"
#include "stats/HistoryFigures.h"
#include "stats/HistoryReader.h"
#include "stats/HistoryStore.h"
#include "stats/HistoryTestSupport.h"
#include "practice/StatsCharts.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

// Concatenates the characters in the order computeFigures ranked them, so a whole ranking compares
// as one string; for the single-character case below this gives "5SE".
QString order(const HistoryFigures& f)
{
    QString s;
    for (const CharFigure& c : f.characters)
        s += c.ch;
    return s;
}

// Renders each confusion as sent>typed:count and joins them with spaces in stored order; no
// confusions gives an empty string, which is how the cases expect "none".
QString pairs(const HistoryFigures& f)
{
    QStringList out;
    for (const Confusion& c : f.confusions)
        out << QStringLiteral("%1>%2:%3").arg(c.sent).arg(c.typed).arg(c.count);
    return out.join(' ');
}

// One known history and the figures it must give, with order and pairs written in the string forms
// of the two helpers above.
struct FiguresCase {
    const char* name;
    std::vector<HistoryRow> rows;
    const char* order;   // characters, weakest first
    const char* pairs;   // confusions, most frequent first
    // Expected number of judged answers: one per row, not per character, so a word counts once.
    int items;
};

TEST(HistoryFigures, AccuracyOrderAndConfusionsFromKnownHistories)
{
    // Traces: 5 is right 1 of 3 and S 1 of 2, E 2 of 2, giving "5SE". For the words, E is wrong in
    // TEST and missed in DE (0 of 2), so it leads. T is right twice, which puts it ahead of the
    // characters sent once.
    const std::vector<FiguresCase> cases = {
        {"empty", {}, "", "", 0},
        // 5 sent three times, typed H twice: weakest; E always right.
        {"single characters",
         test::rowsOf({{"5", "H"}, {"5", "H"}, {"5", "5"}, {"E", "E"}, {"E", "E"}, {"S", "H"}, {"S", "S"}}), "5SE",
         "5>H:2 S>H:1", 7},
        // A timeout misses without a confusion; a tie in accuracy: the more often sent first.
        {"timeouts and ties", test::rowsOf({{"K", ""}, {"R", ""}, {"R", ""}, {"M", "M"}}), "RKM", "", 4},
        // A word is judged position by position; a shorter answer misses the rest.
        {"words", test::rowsOf({{"CQ", "CQ"}, {"TEST", "TAST"}, {"DE", "D"}}), "ETCQDS", "E>A:1", 3},
        // Characters outside the Morse table (space, lower case counts as upper) are skipped or folded.
        {"outside the table", test::rowsOf({{"a b", "A B"}}), "AB", "", 1},
    };
    // SCOPED_TRACE puts the case name into any failure, since all cases share one set of
    // expectations.
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A default HistoryFilter, which later tests compare with explicit kind and time filters,
        // so here every row counts.
        const HistoryFigures f = computeFigures(c.rows, {});
        EXPECT_EQ(order(f), QString::fromUtf8(c.order));
        EXPECT_EQ(pairs(f), QString::fromUtf8(c.pairs));
        EXPECT_EQ(f.items, c.items);
    }
}

TEST(HistoryFigures, AccuracyMedianTimeAndProgressPerSitting)
{
    std::vector<HistoryRow> rows;
    // Two sittings with different start times, so progress can be checked oldest first and the
    // time filter can split them.
    const SittingInfo early = test::sitting(SittingKind::SelfTest, 1000);
    const SittingInfo late = test::sitting(SittingKind::Drill, 5000);
    // Answer times of the correct K answers: 300, 500, 900 (median 500); the
    // wrong one's time does not count.
    for (auto [ms, typed] : {std::pair{300, "K"}, {900, "K"}, {500, "K"}, {100, "R"}})
        rows.push_back({2, late, test::judged("K", typed, ms)});
    rows.push_back({1, early, test::judged("PARIS", "PARIS", 2000)});  // 400 ms per character
    // The timed-out E halves sitting 1: 1 of 2 answers right gives the 0.5 checked below.
    rows.push_back({1, early, test::judged("E", "", 5000)});

    const HistoryFigures all = computeFigures(rows, {});
    // K is looked up by value, because its place in the ranking is not what this test checks.
    const auto k = std::find_if(all.characters.begin(), all.characters.end(), [](auto& c) { return c.ch == 'K'; });
    ASSERT_NE(k, all.characters.end());
    EXPECT_EQ(k->sent, 4);
    EXPECT_EQ(k->correct, 3);
    EXPECT_DOUBLE_EQ(k->accuracy(), 0.75);
    EXPECT_EQ(k->medianMs, 500);
    const auto p = std::find_if(all.characters.begin(), all.characters.end(), [](auto& c) { return c.ch == 'P'; });
    EXPECT_EQ(p->medianMs, 400);
    // E is right 0 of 1, below K's 0.75 and the 1.0 of PARIS, so it ranks first; with no correct
    // answer its median is -1.
    EXPECT_EQ(all.characters.front().ch, 'E');
    EXPECT_EQ(all.characters.front().medianMs, -1);

    ASSERT_EQ(all.progress.size(), 2u);
    EXPECT_EQ(all.progress[0].startMs, 1000);  // oldest first
    EXPECT_DOUBLE_EQ(all.progress[0].accuracy, 0.5);
    // Sitting 1's median comes from its only correct answer, PARIS at 2000 ms, taken as the whole
    // answer time.
    EXPECT_EQ(all.progress[0].medianMs, 2000);
    EXPECT_DOUBLE_EQ(all.progress[1].accuracy, 0.75);

    HistoryFilter drills;
    drills.kind = SittingKind::Drill;
    // Only sitting 2 is a drill, so its four K answers are all that remain.
    EXPECT_EQ(computeFigures(rows, drills).items, 4);
    HistoryFilter recent;
    recent.sinceMs = 2000;
    // sinceMs 2000 drops the sitting that started at 1000 and keeps the one at 5000.
    EXPECT_EQ(computeFigures(rows, recent).progress.size(), 1u);
}

TEST(HistoryFigures, TheCourseResultAndTheProgressChartShareOneAccuracy)
{
    // Sent "KMR UR", typed with two extra characters: the course counts them
    // against the sitting (5 of 7), and so must the chart.
    const course::Judgement judgement = course::judgeCopy(U"KMR UR", U"KMRX UQR");
    ASSERT_EQ(judgement.extra, 2u);
    SittingInfo info = test::sitting(SittingKind::Course);
    std::vector<HistoryRow> rows;
    // judgedItems turns the judgement into one row per item, stamped with the sitting's end time.
    for (const JudgedItem& item : course::judgedItems(judgement, info.endMs))
        rows.push_back({1, info, item});
    const HistoryFigures f = computeFigures(rows, {});
    ASSERT_EQ(f.progress.size(), 1u);
    EXPECT_DOUBLE_EQ(100.0 * f.progress[0].accuracy, judgement.accuracy);
    EXPECT_EQ(f.items, 5);  // the extras are no answers to anything sent...
    // K, M, R and U are the four distinct characters sent. The two extras add none.
    EXPECT_EQ(order(f).size(), 4);  // ...and count against no character
    // With one sitting, the first entry of the recent list must agree with the only progress
    // point.
    EXPECT_DOUBLE_EQ(f.recent.front().accuracy, f.progress[0].accuracy);
}

TEST(HistoryFigures, ConfusionsAreBetweenMorseCharactersOnly)
{
    // Only K typed as r folds into a Morse confusion (K>R), as does K typed as R. The bracket, the
    // accented E and the hash are not Morse characters, so they count as misses but as no
    // confusion.
    const HistoryFigures f =
        computeFigures(test::rowsOf({{"K", "]"}, {"K", "R"}, {"K", "r"}, {"E", "\u00e9"}, {"TE", "T#"}}), {});
    EXPECT_EQ(pairs(f), "K>R:2");
    // The stray keys still miss: K was right in none of its three answers.
    EXPECT_EQ(f.characters.front().ch, 'K');
    EXPECT_EQ(f.characters.front().correct, 0);
}

TEST(HistoryFigures, ALongHistoryIsDrawnInABoundedNumberOfPoints)
{
    // Three sittings a day for three years: a point a week, every answer in one.
    std::vector<HistoryRow> rows;
    const qint64 day = 24LL * 3600 * 1000;
    // Local start time; each later sitting is offset from it in whole days and hours.
    const qint64 start = QDateTime(QDate(2022, 1, 3), QTime(9, 0)).toMSecsSinceEpoch();
    int id = 0;
    for (int d = 0; d < 3 * 365; ++d) {
        for (int s = 0; s < 3; ++s) {
            const SittingInfo info = test::sitting(SittingKind::Drill, start + d * day + s * 3600000);
            ++id;
            // The answer time grows by one ms a day, so per-point medians differ while accuracy
            // stays fixed.
            rows.push_back({id, info, test::judged("K", "K", 400 + d)});
            // Each day's first sitting misses M, so each day has 6 answers with 5 right. Weekly
            // points, made of whole days, stay at 5/6.
            rows.push_back({id, info, test::judged("M", s == 0 ? "N" : "M", 600)});
        }
    }
    const HistoryFigures f = computeFigures(rows, {});
    // Sittings are counted one by one even when the progress points group them.
    EXPECT_EQ(f.sittings, 3 * 3 * 365);
    ASSERT_LE(f.progress.size(), std::size_t(kMaxProgressPoints));
    ASSERT_GE(f.progress.size(), 100u);
    EXPECT_EQ(f.progressStepMs, 7 * day);
    int items = 0;
    for (const SittingPoint& p : f.progress) {
        items += p.items;
        EXPECT_NEAR(p.accuracy, 5.0 / 6.0, 1e-9);
        EXPECT_LE(p.startMs, p.lastStartMs);
    }
    // The items of all points add up to every row, so grouping neither drops nor double-counts
    // answers.
    EXPECT_EQ(items, int(rows.size()));
    EXPECT_EQ(f.progress.front().startMs, start);
    // The last sitting starts on day 1094, two hours after that day's first.
    EXPECT_EQ(f.progress.back().lastStartMs, start + (3 * 365 - 1) * day + 2 * 3600000);

    // A few sittings keep a point each, a single one included.
    const HistoryFigures one = computeFigures(test::rowsOf({{"K", "K"}}), {});
    ASSERT_EQ(one.progress.size(), 1u);
    EXPECT_EQ(one.progress[0].sittings, 1);
    // A step of 0 marks points that are single sittings rather than grouped spans.
    EXPECT_EQ(one.progressStepMs, 0);
}

TEST(HistoryFigures, TheTimeAxisNamesTheYearOrTheHourWhenItMatters)
{
    const auto at = [](int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0)).toMSecsSinceEpoch(); };
    struct Case {
        qint64 first, last;
        const char* format;
    } cases[] = {
        {at(2026, 12, 17, 9), at(2026, 12, 17, 21), "HH:mm"},
        {at(2026, 12, 17, 9), at(2026, 12, 17, 9), "HH:mm"},
        {at(2026, 12, 15, 9), at(2026, 12, 17, 9), "d MMM HH:mm"},
        {at(2026, 3, 1, 9), at(2026, 12, 17, 9), "d MMM"},
        {at(2025, 12, 1, 9), at(2026, 1, 17, 9), "d MMM yyyy"},
        {at(2023, 5, 1, 9), at(2026, 12, 17, 9), "MMM yyyy"},
    };
    // The format widens with the span. Within one day it shows hours; within a few days, day,
    // month and hour; within a year, day and month. Across a year boundary it adds the year, and
    // over several years it shows month and year.
    for (const Case& c : cases)
        EXPECT_EQ(timeAxisFormat(c.first, c.last), QString::fromLatin1(c.format)) << c.format;
}

TEST(HistoryFigures, LessonsBestScoresAndTheCharactersToDrill)
{
    std::vector<HistoryRow> rows;
    const auto lesson = [](int n, qint64 at) {
        SittingInfo info = test::sitting(SittingKind::Course, at);
        // lessonOfSet reads the lesson number from a set named this way. The drill rows below have
        // no such set and join no lesson.
        info.set = QStringLiteral("Koch lesson %1").arg(n);
        return info;
    };
    // Lesson 2 twice (50 %, then 100 %), then lesson 3 at 75 %.
    rows.push_back({1, lesson(2, 1000), test::judged("K", "K")});
    rows.push_back({1, lesson(2, 1000), test::judged("M", "")});
    rows.push_back({2, lesson(2, 2000), test::judged("K", "K")});
    rows.push_back({3, lesson(3, 3000), test::judged("K", "K")});
    rows.push_back({3, lesson(3, 3000), test::judged("R", "R")});
    rows.push_back({3, lesson(3, 3000), test::judged("M", "M")});
    rows.push_back({3, lesson(3, 3000), test::judged("R", "K")});
    for (int i = 0; i < 6; ++i)
        rows.push_back({4, test::sitting(SittingKind::Drill, 4000), test::judged("Q", i < 2 ? "Q" : "")});
    // Lesson 2 scores 1 of 2, then 1 of 1, so its best is 1.0. Lesson 3 scores 3 of 4; being the
    // latest lesson, it is current.
    const HistoryFigures f = computeFigures(rows, {});
    EXPECT_EQ(f.currentLesson, 3);
    ASSERT_EQ(f.lessons.size(), 2u);
    EXPECT_EQ(f.lessons[0].lesson, 2);
    EXPECT_EQ(f.lessons[0].sittings, 2);
    EXPECT_DOUBLE_EQ(f.lessons[0].best, 1.0);
    EXPECT_DOUBLE_EQ(f.lessons[1].best, 0.75);
    // Q (2 of 6) is weak; R (1 of 2) and M (1 of 2) have too few answers to tell.
    EXPECT_EQ(weakestCharacters(f), "Q");
    // Given 6 and 2 as further arguments, M and R, each at 1 of 2, join Q; K, right in all four
    // answers, stays out.
    EXPECT_EQ(weakestCharacters(f, 6, 2), "QMR");
    EXPECT_EQ(lessonOfSet("Koch lesson 12"), 12);
    EXPECT_EQ(lessonOfSet("Random: Letters"), 0);
}

// The file as another instance of the program wrote it, through the store.
class HistoryFileFigures : public ::testing::Test {
protected:
    QString path() const { return dir.path() + "/history.sqlite"; }
    void keep(const std::vector<HistoryRow>& rows)
    {
        // The store is a local here, so it is gone before any test reads the file itself.
        HistoryStore store(path());
        QString error;
        ASSERT_TRUE(store.importRows(rows, &error)) << error.toStdString();
    }
    // A connection of another program's to the file.
    QSqlDatabase direct(const QString& name) const
    {
        // Each named connection must later be removed with removeDatabase once every copy of it is
        // released.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path());
        // The result of open is not checked here; callers assert isOpen themselves.
        db.open();
        return db;
    }
    QTemporaryDir dir;
};

TEST_F(HistoryFileFigures, FiguresReadFromTheFileAreThoseOfTheRows)
{
    std::vector<HistoryRow> rows = test::rowsOf({{"K", "K"}, {"K", "R"}, {"k", "K"}, {"CQ", "CG"}, {"5", ""}});
    // Rows that test edge cases: an answer time of 0, an empty sent text, and a sent character
    // outside the Morse table. The file must give them the same figures as memory does.
    for (auto [sent, typed] : {std::pair{"E", "E"}, {"E", "]"}, {"", "X"}, {"\u00c4", "A"}, {"PARIS", "PARIS"}})
        rows.push_back({2, test::sitting(SittingKind::Course, 1'700'000'100'000),
                        test::judged(QString::fromUtf8(sent), QString::fromUtf8(typed), 0)});
    rows.push_back({3, test::sitting(SittingKind::Drill, 1'700'000'200'000), test::judged("M", "M", 700)});
    keep(rows);
    // The third filter starts after sitting 2, at ...100'000, and before sitting 3, at ...200'000.
    for (const HistoryFilter& filter : {HistoryFilter{}, HistoryFilter{SittingKind::Course, 0},
                                        HistoryFilter{std::nullopt, 1'700'000'150'000}}) {
        HistoryFigures fromFile;
        QString error;
        ASSERT_TRUE(readFigures(path(), filter, &fromFile, &error)) << error.toStdString();
        const HistoryFigures inMemory = computeFigures(rows, filter);
        EXPECT_EQ(order(fromFile), order(inMemory));
        EXPECT_EQ(pairs(fromFile), pairs(inMemory));
        EXPECT_EQ(fromFile.items, inMemory.items);
        ASSERT_EQ(fromFile.progress.size(), inMemory.progress.size());
        for (std::size_t i = 0; i < inMemory.progress.size(); ++i) {
            EXPECT_DOUBLE_EQ(fromFile.progress[i].accuracy, inMemory.progress[i].accuracy);
            EXPECT_EQ(fromFile.progress[i].medianMs, inMemory.progress[i].medianMs);
        }
        // Indexing up to the in-memory size relies on the orders having already compared equal.
        for (std::size_t i = 0; i < inMemory.characters.size(); ++i)
            EXPECT_EQ(fromFile.characters[i].medianMs, inMemory.characters[i].medianMs);
    }

    // At start only the newest answers are read, each with its own sitting.
    std::vector<HistoryRow> newest;
    QString error;
    // With a limit of 3, only the newest three answers come back, oldest of them first: Ä, PARIS,
    // then M.
    ASSERT_TRUE(readHistory(path(), &newest, &error, 3)) << error.toStdString();
    ASSERT_EQ(newest.size(), 3u);
    EXPECT_EQ(newest[0].item.sent, QString::fromUtf8("\u00c4"));
    EXPECT_EQ(newest[2].item.sent, "M");
    EXPECT_EQ(newest[1].sitting.kind, SittingKind::Course);
    EXPECT_EQ(newest[2].sitting.kind, SittingKind::Drill);
    EXPECT_EQ(newest[2].sitting.startMs, 1'700'000'200'000);
}

TEST_F(HistoryFileFigures, WhatCanBeReadIsShownAndWhatCannotIsSaidInPlainWords)
{
    keep(test::rowsOf({{"K", "K"}, {"K", "R"}}));
    {
        // Another program dropped the sittings: the answers are still figures.
        QSqlDatabase db = direct("damage");
        ASSERT_TRUE(db.isOpen());
        QSqlQuery q(db);
        // With foreign keys off, dropping sittings is not refused for the items that refer to
        // them.
        ASSERT_TRUE(q.exec("PRAGMA foreign_keys = OFF"));
        ASSERT_TRUE(q.exec("DROP TABLE sittings"));
        db.close();
    }
    QSqlDatabase::removeDatabase("damage");
    HistoryFigures f;
    QString error;
    // Success with an error set means a partial read: figures from the answers alone, plus a
    // warning.
    EXPECT_TRUE(readFigures(path(), {}, &f, &error));
    EXPECT_EQ(f.items, 2);
    EXPECT_EQ(pairs(f), "K>R:1");
    EXPECT_TRUE(error.startsWith("The sittings of the history cannot be read, only its answers")) << error.toStdString();

    struct Case {
        const char* driver;
        const char* words;
    } cases[] = {
        {"database is locked Unable to fetch row", "The history file is held locked by another program"},
        {"unable to open database file Unable to fetch row", "The history file cannot be opened"},
        {"no such column: id", "The history file lacks part of what Ditmora keeps"},
        {"table sittings has no column named kind", "The history file lacks part of what Ditmora keeps"},
        {"file is not a database", "The history file is damaged."},
        {"database disk image is malformed", "The history file is damaged."},
    };
    for (const Case& c : cases) {
        const QString words = readProblemInWords(QString::fromLatin1(c.driver));
        EXPECT_TRUE(words.startsWith(QString::fromLatin1(c.words))) << words.toStdString();
        // The driver's own text is kept in parentheses after the plain words, so both reach the
        // user.
        EXPECT_TRUE(words.endsWith(QStringLiteral("(%1)").arg(QString::fromLatin1(c.driver))));
    }
}

TEST_F(HistoryFileFigures, AFileHeldLockedIsWaitedForBrieflyAndSaidSo)
{
    keep(test::rowsOf({{"K", "K"}}));
    QSqlDatabase db = direct("locker");
    ASSERT_TRUE(db.isOpen());
    {
        // A rollback journal held in an exclusive transaction: no reader gets in.
        QSqlQuery q(db);
        // A rollback journal, not WAL, so the exclusive transaction below keeps readers out as
        // well as writers.
        ASSERT_TRUE(q.exec("PRAGMA journal_mode = DELETE"));
        ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
        // The write makes the transaction hold its lock until the rollback below.
        ASSERT_TRUE(q.exec("INSERT INTO sittings(kind, started) VALUES(0, 1)"));
    }
    HistoryFigures f;
    QString error;
    // Given 100 as its last argument, the read gives up while the lock is still held.
    EXPECT_FALSE(readFigures(path(), {}, &f, &error, 100));
    EXPECT_TRUE(error.startsWith("The history file is held locked by another program")) << error.toStdString();
    QSqlQuery(db).exec("ROLLBACK");
    db.close();
    // The handle is dropped before removeDatabase, since Qt warns about removing a connection
    // still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("locker");
    EXPECT_TRUE(readFigures(path(), {}, &f, &error, 100)) << error.toStdString();
    EXPECT_EQ(f.items, 1);
}

TEST(HistoryCsv, ExportAndImportGiveBackEveryField)
{
    std::vector<HistoryRow> rows = test::rowsOf({{"K", "K"}, {"5", "H"}, {"E", ""}}, 3);
    SittingInfo odd = test::sitting(SittingKind::Course, 1'700'000'500'000);
    // A set name with a comma, quotes and a newline forces CSV quoting.
    odd.set = "Lesson 4, \"K M R\"\nsecond line";
    odd.effectiveWpm = 10;
    // The sent and received texts carry quotes and commas, and the answer time is not a default.
    JudgedItem item = test::judged("\"Q\",", "A,\"B", 1234, true);
    item.listenError = true;
    rows.push_back({4, odd, item});

    const QByteArray csv = historyToCsv(rows);
    // A UTF-8 byte order mark, then the header, with CRLF line ends.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF" "sitting,kind,sitting_start,sitting_end,wpm,effective_wpm,set,time,sent,received,"
                               "verdict,answer_ms,retry,listen_error\r\n"));
    // Quotes inside the field are doubled, and the newline stays within the quoted field.
    EXPECT_TRUE(csv.contains("\"Lesson 4, \"\"K M R\"\"\nsecond line\""));
    std::vector<HistoryRow> back;
    QString error;
    ASSERT_TRUE(historyFromCsv(csv, &back, &error)) << error.toStdString();
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].sittingId, rows[i].sittingId);
        EXPECT_EQ(back[i].sitting.kind, rows[i].sitting.kind);
        EXPECT_EQ(back[i].sitting.startMs, rows[i].sitting.startMs);
        EXPECT_EQ(back[i].sitting.endMs, rows[i].sitting.endMs);
        EXPECT_EQ(back[i].sitting.set, rows[i].sitting.set);
        EXPECT_EQ(back[i].sitting.effectiveWpm, rows[i].sitting.effectiveWpm);
        EXPECT_EQ(back[i].item.sent, rows[i].item.sent);
        EXPECT_EQ(back[i].item.received, rows[i].item.received);
        EXPECT_EQ(back[i].item.verdict, rows[i].item.verdict);
        EXPECT_EQ(back[i].item.answerMs, rows[i].item.answerMs);
        EXPECT_EQ(back[i].item.retry, rows[i].item.retry);
        EXPECT_EQ(back[i].item.listenError, rows[i].item.listenError);
    }
    // And the second export is the first, byte for byte.
    EXPECT_EQ(historyToCsv(back), csv);
}

TEST(HistoryCsv, BadFilesAreRefusedWholeWithTheReason)
{
    const QByteArray good = historyToCsv(test::rowsOf({{"K", "K"}, {"R", "K"}}));
    // The header is the first CRLF-terminated line; line is the first data line after it.
    const QByteArray header = good.left(good.indexOf("\r\n") + 2);
    const QByteArray line = good.mid(header.size(), good.indexOf("\r\n", header.size()) + 2 - header.size());
    struct Bad {
        const char* name;
        QByteArray data;
        const char* said;
    };
    QByteArray shortLine = line;
    // Drops one field on the assumption that the line ends in two zero fields.
    shortLine.replace(",0,0\r\n", ",0\r\n");
    QByteArray badNumber = line;
    // Relies on the default answer time appearing as ",800," in the line.
    badNumber.replace(",800,", ",8x0,");
    QByteArray badVerdict = line;
    badVerdict.replace("correct", "maybe");
    const std::vector<Bad> cases = {
        {"empty", "", "header"},
        {"not ours", "a,b,c\r\n1,2,3\r\n", "header"},
        {"missing column", header + line + shortLine, "fields"},
        {"extra column", header + line.left(line.size() - 2) + ",extra\r\n", "fields"},
        {"bad number", header + line + badNumber, "number"},
        {"bad verdict", header + badVerdict, "unknown"},
        {"open quote", header + "1,self test,\"unclosed\r\n", "quoted"},
        {"a megabyte of one line", QByteArray(1 << 20, 'x'), "header"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts non-empty, so an empty result shows a refused file clears it rather
        // than keeping part of the rows.
        std::vector<HistoryRow> rows = test::rowsOf({{"X", "X"}});
        QString error;
        EXPECT_FALSE(historyFromCsv(c.data, &rows, &error));
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
    }
}

}  // namespace
