// The figures of the statistics window from known histories, and the CSV
// export and import.
#include "stats/HistoryCsv.h"
#include "stats/HistoryFigures.h"
#include "stats/HistoryTestSupport.h"

#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

QString order(const HistoryFigures& f)
{
    QString s;
    for (const CharFigure& c : f.characters)
        s += c.ch;
    return s;
}

QString pairs(const HistoryFigures& f)
{
    QStringList out;
    for (const Confusion& c : f.confusions)
        out << QStringLiteral("%1>%2:%3").arg(c.sent).arg(c.typed).arg(c.count);
    return out.join(' ');
}

struct FiguresCase {
    const char* name;
    std::vector<HistoryRow> rows;
    const char* order;   // characters, weakest first
    const char* pairs;   // confusions, most frequent first
    int items;
};

TEST(HistoryFigures, AccuracyOrderAndConfusionsFromKnownHistories)
{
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
    for (const FiguresCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HistoryFigures f = computeFigures(c.rows, {});
        EXPECT_EQ(order(f), QString::fromUtf8(c.order));
        EXPECT_EQ(pairs(f), QString::fromUtf8(c.pairs));
        EXPECT_EQ(f.items, c.items);
    }
}

TEST(HistoryFigures, AccuracyMedianTimeAndProgressPerSitting)
{
    std::vector<HistoryRow> rows;
    const SittingInfo early = test::sitting(SittingKind::SelfTest, 1000);
    const SittingInfo late = test::sitting(SittingKind::Drill, 5000);
    // Answer times of the correct K answers: 300, 500, 900 (median 500); the
    // wrong one's time does not count.
    for (auto [ms, typed] : {std::pair{300, "K"}, {900, "K"}, {500, "K"}, {100, "R"}})
        rows.push_back({2, late, test::judged("K", typed, ms)});
    rows.push_back({1, early, test::judged("PARIS", "PARIS", 2000)});  // 400 ms per character
    rows.push_back({1, early, test::judged("E", "", 5000)});

    const HistoryFigures all = computeFigures(rows, {});
    const auto k = std::find_if(all.characters.begin(), all.characters.end(), [](auto& c) { return c.ch == 'K'; });
    ASSERT_NE(k, all.characters.end());
    EXPECT_EQ(k->sent, 4);
    EXPECT_EQ(k->correct, 3);
    EXPECT_DOUBLE_EQ(k->accuracy(), 0.75);
    EXPECT_EQ(k->medianMs, 500);
    const auto p = std::find_if(all.characters.begin(), all.characters.end(), [](auto& c) { return c.ch == 'P'; });
    EXPECT_EQ(p->medianMs, 400);
    EXPECT_EQ(all.characters.front().ch, 'E');
    EXPECT_EQ(all.characters.front().medianMs, -1);

    ASSERT_EQ(all.progress.size(), 2u);
    EXPECT_EQ(all.progress[0].startMs, 1000);  // oldest first
    EXPECT_DOUBLE_EQ(all.progress[0].accuracy, 0.5);
    EXPECT_EQ(all.progress[0].medianMs, 2000);
    EXPECT_DOUBLE_EQ(all.progress[1].accuracy, 0.75);

    HistoryFilter drills;
    drills.kind = SittingKind::Drill;
    EXPECT_EQ(computeFigures(rows, drills).items, 4);
    HistoryFilter recent;
    recent.sinceMs = 2000;
    EXPECT_EQ(computeFigures(rows, recent).progress.size(), 1u);
}

TEST(HistoryCsv, ExportAndImportGiveBackEveryField)
{
    std::vector<HistoryRow> rows = test::rowsOf({{"K", "K"}, {"5", "H"}, {"E", ""}}, 3);
    SittingInfo odd = test::sitting(SittingKind::Course, 1'700'000'500'000);
    odd.set = "Lesson 4, \"K M R\"\nsecond line";
    odd.effectiveWpm = 10;
    JudgedItem item = test::judged("\"Q\",", "A,\"B", 1234, true);
    item.listenError = true;
    rows.push_back({4, odd, item});

    const QByteArray csv = historyToCsv(rows);
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF" "sitting,kind,sitting_start,sitting_end,wpm,effective_wpm,set,time,sent,received,"
                               "verdict,answer_ms,retry,listen_error\r\n"));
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
    const QByteArray header = good.left(good.indexOf("\r\n") + 2);
    const QByteArray line = good.mid(header.size(), good.indexOf("\r\n", header.size()) + 2 - header.size());
    struct Bad {
        const char* name;
        QByteArray data;
        const char* said;
    };
    QByteArray shortLine = line;
    shortLine.replace(",0,0\r\n", ",0\r\n");
    QByteArray badNumber = line;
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
        std::vector<HistoryRow> rows = test::rowsOf({{"X", "X"}});
        QString error;
        EXPECT_FALSE(historyFromCsv(c.data, &rows, &error));
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
    }
}

}  // namespace
