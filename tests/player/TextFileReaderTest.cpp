#include "player/TextFileReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using ditmora::player::TextFileReader;
using ditmora::player::TextRow;

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("lines.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

QList<TextRow> readRows(const QString& path, qint64 batchBytes, QList<int>* batchSizes = nullptr)
{
    TextFileReader reader;
    EXPECT_TRUE(reader.open(path));
    QList<TextRow> rows;
    bool more = true;
    while (more) {
        const qsizetype before = rows.size();
        more = reader.readRows(batchBytes, rows);
        if (batchSizes)
            *batchSizes << int(rows.size() - before);
    }
    EXPECT_FALSE(reader.failed());
    return rows;
}

// The file's lines, the rows of each line joined again.
QStringList joined(const QList<TextRow>& rows)
{
    QStringList lines;
    for (const TextRow& row : rows) {
        if (row.continuation && !lines.isEmpty())
            lines.last() += row.text;
        else
            lines << row.text;
    }
    return lines;
}

QStringList readAll(const QString& path, qint64 batchBytes)
{
    return joined(readRows(path, batchBytes));
}

}  // namespace

TEST(TextFileReader, LineEndsAndEncodings)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"ab\ncd\n", {"ab", "cd"}},
        {"ab\r\ncd\r\n", {"ab", "cd"}},
        {"ab\ncd", {"ab", "cd"}},            // no line end after the last line
        {"\nab\n\n", {"", "ab", ""}},        // empty lines are lines
        {"", {}},
        {"caff\xC3\xA8\n", {QString::fromUtf8("caff\xC3\xA8")}},
        {"perch\xE8\n", {QString::fromLatin1("perch\xE8")}},  // not UTF-8: Latin-1
        {"\xEF\xBB\xBFqso\n", {"qso"}},      // a UTF-8 byte-order mark is no character
    };
    QTemporaryDir dir;
    for (const Case& c : cases)
        EXPECT_EQ(readAll(writeFile(dir, c.bytes), 100), c.lines) << c.bytes.toStdString();
}

TEST(TextFileReader, ReadsInBatches)
{
    // A batch ends once it has taken at least the bytes asked for (here two
    // lines of two bytes with their line ends).
    QTemporaryDir dir;
    QList<int> sizes;
    const QStringList lines = joined(readRows(writeFile(dir, "1\n2\n3\n4\n5\n"), 4, &sizes));
    EXPECT_EQ(lines, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(sizes, QList<int>({2, 2, 1}));
}

TEST(TextFileReader, LongLinesComeInBoundedRowsAndJoinExactly)
{
    constexpr qsizetype kMax = TextFileReader::kMaxRowBytes;
    const QByteArray noSpaces(3 * kMax + 17, 'x');
    QByteArray words;
    while (words.size() < 3 * kMax)
        words += "cq de qx7rtv ";
    // Three-byte characters that straddle every possible cut.
    QByteArray wide;
    while (wide.size() < 2 * kMax + 5)
        wide += "\xE2\x82\xAC";  // the euro sign

    struct Case {
        const char* name;
        QByteArray line;
        QByteArray ending;
    };
    const Case cases[] = {
        {"no spaces, LF", noSpaces, "\n"},
        {"no spaces, CRLF", noSpaces, "\r\n"},
        {"no spaces, no line end", noSpaces, ""},
        {"exactly one row, LF", QByteArray(kMax, 'y'), "\n"},
        {"one row and its CR, CRLF", QByteArray(kMax, 'y'), "\r\n"},
        {"words", words, "\n"},
        {"UTF-8", wide, "\n"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A line that has an end is followed by another; one without ends the file.
        const bool last = c.ending.isEmpty();
        const QList<TextRow> rows = readRows(writeFile(dir, c.line + c.ending + (last ? "" : "after\n")), 1000);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_FALSE(rows.first().continuation);
        for (const TextRow& row : rows)
            EXPECT_LE(row.text.toUtf8().size(), kMax);
        QStringList expected{QString::fromUtf8(c.line)};
        if (!last)
            expected << "after";
        EXPECT_EQ(joined(rows), expected);
    }
}

TEST(TextFileReader, OnlyRegularFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath("big.txt");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(TextFileReader::kSizeLimit + 1));  // sparse: no disk used
    }
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "not a regular file"},  // no writer: opening it must not wait for one
        {"/dev/zero", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {dir.path(), "not a regular file"},
        {big, "the file is larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        TextFileReader reader;
        EXPECT_FALSE(reader.open(c.path)) << c.path.toStdString();
        EXPECT_TRUE(reader.failed());
        EXPECT_EQ(reader.errorString(), c.reason) << c.path.toStdString();
    }
}

TEST(TextFileReader, OpenFailuresExplainThemselves)
{
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath("missing.txt"), dir.path(), dir.filePath("no/such/dir/x.txt")}) {
        TextFileReader reader;
        EXPECT_FALSE(reader.open(path)) << path.toStdString();
        EXPECT_TRUE(reader.failed());
        EXPECT_FALSE(reader.errorString().isEmpty());
        QList<TextRow> rows;
        EXPECT_FALSE(reader.readRows(10, rows));
        EXPECT_TRUE(rows.isEmpty());
    }
}
