// The history as CSV: what a spreadsheet would run is written harmless and
// read back exact, a file with a value no sitting can have is refused whole
// with its line named, an import of what is kept already adds nothing, and an
// export never writes through a link or into a pipe.
#include "stats/HistoryCsv.h"
#include "stats/HistoryCsvExport.h"
#include "stats/HistoryReader.h"
#include "stats/HistoryStore.h"
#include "stats/HistoryTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

constexpr qint64 kNow = 1'765'000'000'000;  // December 2025

std::vector<HistoryRow> read(const QString& path)
{
    std::vector<HistoryRow> rows;
    QString error;
    EXPECT_TRUE(readHistory(path, &rows, &error)) << error.toStdString();
    return rows;
}

// Alike in every field but the sitting's number, which each history gives anew.
bool sameRows(const std::vector<HistoryRow>& a, const std::vector<HistoryRow>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const HistoryRow& x, const HistoryRow& y) {
        return sameSitting(x.sitting, y.sitting) && sameAnswer(x.item, y.item);
    });
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts a spreadsheet would evaluate, and texts the guard must not change.
const char* const kHostileTexts[] = {
    "=HYPERLINK(\"http://x\",\"y\")", "+1+1", "@SUM(1;2)", "-", "-5", "\tTAB", "\rCR", "'", "'=", "''+", "'A",
    "A=B", "a,b", "a\"b", "two\nlines", "日本", "",
};

TEST(HistoryCsv, FormulasAreWrittenHarmlessAndReadBackExactly)
{
    std::vector<HistoryRow> rows;
    qint64 at = 1'700'000'000'000;
    for (const char* text : kHostileTexts) {
        HistoryRow row{1, test::sitting(), test::judged(QString::fromUtf8(text), QString::fromUtf8(text))};
        row.sitting.set = QString::fromUtf8(text);
        row.sittingId = ++at;  // each its own sitting: the set differs
        row.sitting.startMs = at;
        row.item.atMs = at + 10;
        rows.push_back(row);
    }
    const QByteArray csv = historyToCsv(rows);
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF" "sitting,kind,"));
    // No field of any line begins with what a spreadsheet evaluates.
    for (const char* start : {",=", ",+", ",@", ",\"=", ",\"+", ",\"@", ",\t", ",\"\t", ",\"\r", ",-"})
        EXPECT_FALSE(csv.contains(start)) << start;
    EXPECT_TRUE(csv.contains(",\"'=HYPERLINK("));
    EXPECT_TRUE(csv.contains(",'+1+1,"));

    std::vector<HistoryRow> back;
    QString error;
    ASSERT_TRUE(historyFromCsv(csv, &back, &error, kNow)) << error.toStdString();
    EXPECT_TRUE(sameRows(rows, back));
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].item.sent, rows[i].item.sent) << i;
}

// Each line below follows a good one; the file is refused whole and the fault
// is named by its line.
TEST(HistoryCsv, ValuesNoSittingCanHaveAreRefusedWithTheirLine)
{
    const QByteArray good = "1,self test,1700000000000,1700000060000,20,0,Letters,1700000000800,K,K,correct,800,0,0\r\n";
    struct Case {
        const char* name;
        QByteArray line;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"NUL inside a number",
         QByteArray("2,self test,1700000000000,0,2") + QByteArray(1, '\0')
             + "0,0,L,1700000000800,K,K,correct,800,0,0\r\n",
         "NUL"},
        {"a sign", "1,self test,1700000000000,0,-20,0,L,1700000000800,K,K,correct,800,0,0\r\n", "number"},
        {"a space", "1,self test,1700000000000,0, 20,0,L,1700000000800,K,K,correct,800,0,0\r\n", "number"},
        {"the same sitting, another set",
         "1,self test,1700000000000,1700000060000,20,0,Digits,1700000000900,K,K,correct,800,0,0\r\n", "sitting 1"},
        {"the same sitting, another kind",
         "1,drill,1700000000000,1700000060000,20,0,Letters,1700000000900,K,K,correct,800,0,0\r\n", "sitting 1"},
        {"the same sitting, another speed",
         "1,self test,1700000000000,1700000060000,25,0,Letters,1700000000900,K,K,correct,800,0,0\r\n", "sitting 1"},
        {"a sitting in 1970", "2,self test,1000,0,20,0,L,1700000000800,K,K,correct,800,0,0\r\n", "start"},
        {"an answer in the year 37648", "2,self test,1700000000000,0,20,0,L,1125899906842000,K,K,correct,800,0,0\r\n",
         "answer's time"},
        {"a sitting in the future", "2,self test,1799999999999,0,20,0,L,1700000000800,K,K,correct,800,0,0\r\n",
         "start"},
        {"an end before its start", "2,self test,1700000000000,1699999999999,20,0,L,1700000000800,K,K,correct,800,0,0\r\n",
         "ends before"},
        {"999 WPM", "2,self test,1700000000000,0,999,0,L,1700000000800,K,K,correct,800,0,0\r\n", "speed"},
        {"a 24-hour answer", "2,self test,1700000000000,0,20,0,L,1700000000800,K,K,correct,86400000,0,0\r\n",
         "answer time"},
        {"an unknown kind", "2,exam,1700000000000,0,20,0,L,1700000000800,K,K,correct,800,0,0\r\n", "kind"},
        {"a retry of 2", "2,drill,1700000000000,0,20,0,L,1700000000800,K,K,correct,800,2,0\r\n", "number"},
        {"a field too few", "2,drill,1700000000000,0,20,0,L,1700000000800,K,K,correct,800,0\r\n", "13 fields"},
        {"a quote not closed", "2,drill,1700000000000,0,20,0,\"L,1700000000800,K,K,correct,800,0,0\r\n", "not closed"},
        {"text after a closing quote", "2,drill,1700000000000,0,20,0,\"L\"x,1700000000800,K,K,correct,800,0,0\r\n",
         "closing quote"},
        {"bytes that are not UTF-8", "2,drill,1700000000000,0,20,0,\xff\xfe,1700000000800,K,K,correct,800,0,0\r\n",
         "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A quoted line break before: lines, not records, are counted.
        const QByteArray file = csvHeader() + good + "1,self test,1700000000000,1700000060000,20,0,Letters,"
                                "1700000000800,\"two\nlines\",K,wrong,800,0,0\r\n" + c.line + good;
        std::vector<HistoryRow> rows;
        QString error;
        EXPECT_FALSE(historyFromCsv(file, &rows, &error, kNow));
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(error.startsWith("Line 5:")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
    }
}

class HistoryCsvStoreTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.path() + "/" + name; }

    // A history of a few sittings, kinds and awkward texts.
    void fill(HistoryStore& store)
    {
        std::vector<HistoryRow> rows = test::rowsOf({{"=1+1", "=1+1"}, {"K", "R"}, {"K", "R"}, {"A,B", ""}});
        std::vector<HistoryRow> course = test::rowsOf({{"M", "M"}, {"M", "M"}, {"Q", "G"}}, 2,
                                                      test::sitting(SittingKind::Course, 1'700'100'000'000));
        rows.insert(rows.end(), course.begin(), course.end());
        QString error;
        ASSERT_TRUE(store.importRows(rows, &error)) << error.toStdString();
    }

    QTemporaryDir dir;
};

// Importing a file twice, or one's own export, adds nothing; an export of a
// merged history holds each answer once; an answer alike in every field that
// the file has more often than the history is still added.
TEST_F(HistoryCsvStoreTest, AnImportOfWhatIsKeptAddsNothing)
{
    const QString path = file("history.sqlite");
    HistoryStore store(path);
    fill(store);
    const std::vector<HistoryRow> before = read(path);
    ASSERT_EQ(before.size(), 7u);

    const QString csv = file("export.csv");
    QString error;
    ExportOutcome exported;
    ASSERT_TRUE(exportHistoryCsv(path, csv, &error, &exported)) << error.toStdString();
    EXPECT_EQ(exported.written, 7);
    for (int round = 0; round < 2; ++round) {
        HistoryStore::ImportOutcome outcome;
        ASSERT_TRUE(store.importCsv(csv, &error, &outcome)) << error.toStdString();
        EXPECT_EQ(outcome.added, 0);
        EXPECT_EQ(outcome.alreadyKept, 7);
        EXPECT_TRUE(sameRows(read(path), before));
    }

    // Into another history: everything, exactly, and once.
    const QString other = file("other.sqlite");
    HistoryStore second(other);
    second.recordItem(second.beginSitting(test::sitting(SittingKind::Drill, 1'700'200'000'000)),
                      test::judged("X", "X"));
    ASSERT_TRUE(second.flush());
    HistoryStore::ImportOutcome outcome;
    ASSERT_TRUE(second.importCsv(csv, &error, &outcome)) << error.toStdString();
    EXPECT_EQ(outcome.added, 7);
    ASSERT_TRUE(second.importCsv(csv, &error, &outcome)) << error.toStdString();
    EXPECT_EQ(outcome.added, 0);
    std::vector<HistoryRow> merged = read(other);
    ASSERT_EQ(merged.size(), 8u);
    merged.erase(merged.begin());
    EXPECT_TRUE(sameRows(merged, before));

    // A third "M M" of the course sitting is a new answer, not a copy.
    QByteArray more = fileBytes(csv);
    more += csvLine({2, test::sitting(SittingKind::Course, 1'700'100'000'000), test::judged("M", "M")});
    writeFile(file("more.csv"), more);
    ASSERT_TRUE(store.importCsv(file("more.csv"), &error, &outcome)) << error.toStdString();
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(read(path).size(), 8u);
}

// A bad line anywhere, a cancel, or a file that is no regular file: nothing
// is added, the line is named, and the store goes on.
TEST_F(HistoryCsvStoreTest, AnImportIsAllOrNothing)
{
    const QString path = file("history.sqlite");
    HistoryStore store(path);
    fill(store);
    const std::vector<HistoryRow> before = read(path);

    QByteArray fresh = csvHeader();
    for (int i = 0; i < 500; ++i)
        fresh += csvLine({100 + i / 50, test::sitting(SittingKind::Drill, 1'700'300'000'000 + i / 50 * 100'000),
                          test::judged("E", "E", 300 + i)});
    QString error;
    const QString bad = file("bad.csv");
    writeFile(bad, fresh + "999,drill,1700000000000,0,20,0,L,1700000000800,K,K,correct,99999999,0,0\r\n");
    EXPECT_FALSE(store.importCsv(bad, &error));
    EXPECT_TRUE(error.startsWith("Line 502:")) << error.toStdString();
    EXPECT_TRUE(sameRows(read(path), before));

    const QString good = file("good.csv");
    writeFile(good, fresh);
    HistoryStore::Progress cancelled;
    cancelled.cancel = true;
    EXPECT_FALSE(store.importCsv(good, &error, nullptr, &cancelled));
    EXPECT_TRUE(error.contains("cancelled")) << error.toStdString();
    EXPECT_TRUE(sameRows(read(path), before));

    ASSERT_EQ(::mkfifo(QFile::encodeName(file("fifo.csv")).constData(), 0600), 0);
    EXPECT_FALSE(store.importCsv(file("fifo.csv"), &error));
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();

    HistoryStore::Progress progress;
    ASSERT_TRUE(store.importCsv(good, &error, nullptr, &progress)) << error.toStdString();
    EXPECT_EQ(progress.done.load(), progress.total.load());
    EXPECT_EQ(read(path).size(), before.size() + 500);
    EXPECT_TRUE(store.available());
}

// An export refuses a pipe and a link (leaving both as they are), and leaves
// out what a history cannot hold, so that it can be imported again.
TEST_F(HistoryCsvStoreTest, AnExportRefusesPipesAndLinksAndCanAlwaysBeImported)
{
    const QString path = file("history.sqlite");
    {
        HistoryStore store(path);
        fill(store);
        ASSERT_TRUE(store.flush());
    }
    QString error;
    const QString fifo = file("fifo.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(exportHistoryCsv(path, fifo, &error));
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const QString target = file("target.txt");
    writeFile(target, "keep me");
    ASSERT_TRUE(QFile::link(target, file("link.csv")));
    EXPECT_FALSE(exportHistoryCsv(path, file("link.csv"), &error));
    EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
    EXPECT_EQ(fileBytes(target), "keep me");
    EXPECT_TRUE(QFileInfo(file("link.csv")).isSymLink());

    // A sitting of 1970 and a 999 WPM one, as an older import let in.
    test::withConnection(path, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO sittings(kind, started, wpm) VALUES(0, 1000, 20)"));
        ASSERT_TRUE(q.exec("INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms) "
                           "VALUES(last_insert_rowid(), 1500, 'K', 'K', 0, 500)"));
        ASSERT_TRUE(q.exec("INSERT INTO sittings(kind, started, wpm) VALUES(2, 1700000000000, 999)"));
        ASSERT_TRUE(q.exec("INSERT INTO items(sitting_id, at, sent, received, verdict, answer_ms) "
                           "VALUES(last_insert_rowid(), 1700000000500, 'K', 'K', 0, 500)"));
    });
    const QString csv = file("export.csv");
    ExportOutcome outcome;
    ASSERT_TRUE(exportHistoryCsv(path, csv, &error, &outcome)) << error.toStdString();
    EXPECT_EQ(outcome.written, 7);
    EXPECT_EQ(outcome.leftOut, 2);
    HistoryStore fresh(file("fresh.sqlite"));
    HistoryStore::ImportOutcome imported;
    ASSERT_TRUE(fresh.importCsv(csv, &error, &imported)) << error.toStdString();
    EXPECT_EQ(imported.added, 7);
}

}  // namespace
