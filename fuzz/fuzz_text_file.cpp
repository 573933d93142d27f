// A user's text file, any bytes: read in rows as the window loads it, shown,
// and split into the words that Split play sounds.
//
// Checks beyond "no crash, no undefined behaviour, no leak": the rows join back
// into the file's lines; pure ASCII comes back byte for byte; the words of a
// line cut into rows are those of the whole line; the memo's paragraphs stay
// bounded.
#include "player/LoadedText.h"
#include "player/TextFileReader.h"
#include "player/TextRules.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace ditmora::player;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The bytes as a regular file, opened by name as the window opens one.
QString asFile(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("fuzz_text_file", 0);
    check(fd >= 0);
    check(ftruncate(fd, 0) == 0);
    check(pwrite(fd, data, size, 0) == ssize_t(size));
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte picks how much each batch reads, so that batches end
    // everywhere.
    const qint64 batch = size > 0 ? 1 + data[0] * 97 : 1;

    TextFileReader reader;
    check(reader.open(asFile(data, size)));
    QList<TextRow> rows;
    LoadedText loaded;
    QString shown;
    bool more = true;
    while (more) {
        QList<TextRow> batchRows;
        more = reader.readRows(batch, batchRows);
        shown += loaded.append(batchRows);
        rows += batchRows;
    }
    check(!reader.failed());

    // Rows: bounded, and as many lines as the file has.
    QStringList lines;
    for (const TextRow& row : rows) {
        check(row.text.size() <= TextFileReader::kMaxRowBytes);
        if (row.continuation) {
            check(!lines.isEmpty());
            lines.last() += row.text;
        } else {
            lines << row.text;
        }
    }
    const qsizetype lineEnds = bytes.count('\n');
    check(lines.size() == lineEnds + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1));

    // Pure ASCII without CR or a byte-order mark: the lines are the bytes.
    bool plain = true;
    for (char c : bytes)
        plain = plain && static_cast<unsigned char>(c) < 0x80 && c != '\r';
    if (plain) {
        QByteArray expected = bytes;
        if (expected.endsWith('\n'))
            expected.chop(1);
        check(lines.join(QLatin1Char('\n')).toLatin1() == expected);
    }

    // The player's text is the lines in capitals.
    check(loaded.text() == lines.join(QLatin1Char('\n')).toUpper());

    // Shown paragraphs stay bounded.
    for (const QStringView paragraph : QStringView(shown).split(QLatin1Char('\n')))
        check(paragraph.size() <= LoadedText::kParagraphChars + TextFileReader::kMaxRowBytes);

    // Words of a line fed row by row are the words of the whole line.
    qsizetype rowIndex = 0;
    for (const QString& line : lines) {
        WordSplitter splitter;
        std::vector<std::string> words;
        do {
            const QByteArray piece = rows[rowIndex].text.toUtf8();
            splitter.feed(std::string_view(piece.constData(), std::size_t(piece.size())), words);
            ++rowIndex;
        } while (rowIndex < rows.size() && rows[rowIndex].continuation);
        splitter.finish(words);
        check(words == SplitWords(line.toUtf8().toStdString()));
    }
    return 0;
}
