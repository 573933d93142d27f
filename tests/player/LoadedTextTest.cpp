#include "player/LoadedText.h"

#include <gtest/gtest.h>

using ditmora::player::LoadedText;
using ditmora::player::TextRow;

namespace {

// What the memo's plain text will be: its line and paragraph breaks both read
// as line ends.
QString asPlainText(QString shown)
{
    return shown.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
}

QList<TextRow> lines(const QStringList& texts)
{
    QList<TextRow> rows;
    for (const QString& t : texts)
        rows.append({t, false});
    return rows;
}

}  // namespace

TEST(LoadedText, PlaysTheLinesInCapitalsAndShowsThemAlike)
{
    struct Case {
        const char* name;
        QList<QList<TextRow>> batches;
        QString text;
    };
    const Case cases[] = {
        {"one batch", {lines({"cq de", "qx7rtv", "", "k"})}, "CQ DE\nQX7RTV\n\nK"},
        {"lines across batches", {lines({"", "ab"}), lines({"cd"}), {}, lines({"", ""})}, "\nAB\nCD\n\n"},
        {"a line in rows", {{{"tnx ", false}, {"fer", true}}, {{" call", true}, {"73", false}}}, "TNX FER CALL\n73"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedText loaded;
        QString shown;
        for (const QList<TextRow>& batch : c.batches)
            shown += loaded.append(batch);
        EXPECT_EQ(loaded.text(), c.text);
        EXPECT_EQ(asPlainText(shown), c.text);
    }
}

TEST(LoadedText, ShownParagraphsStayBoundedWhateverTheShape)
{
    // A row is at most 4096 bytes of the file, so at most 4096 characters.
    constexpr qsizetype kLimit = LoadedText::kParagraphChars + 4096;
    struct Case {
        const char* name;
        QList<TextRow> rows;
    };
    QList<TextRow> emptyLines(100000);
    QList<TextRow> oneLongLine;
    for (int i = 0; i < 300; ++i)
        oneLongLine.append({QString(4096, QLatin1Char('x')), i > 0});
    // Characters the memo would otherwise take as the start of a new paragraph.
    QList<TextRow> breakers;
    for (int i = 0; i < 50; ++i)
        breakers.append({QString(2000, QLatin1Char('\r')) + QString(2000, QChar::ParagraphSeparator), i % 2 == 1});
    const Case cases[] = {
        {"many empty lines", emptyLines},
        {"one long line", oneLongLine},
        {"carriage returns and paragraph separators", breakers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedText loaded;
        const QString shown = loaded.append(c.rows);
        const QStringList paragraphs = shown.split(QLatin1Char('\n'));
        for (const QString& p : paragraphs) {
            ASSERT_LE(p.size(), kLimit);
            ASSERT_FALSE(p.contains(QLatin1Char('\r')) || p.contains(QChar(QChar::ParagraphSeparator)));
        }
        EXPECT_LE(paragraphs.size(), shown.size() / LoadedText::kParagraphChars + 1);
    }
}

TEST(LoadedText, ClearStartsAfresh)
{
    LoadedText loaded;
    loaded.append(lines({"first", "file"}));
    loaded.clear();
    EXPECT_EQ(loaded.append(lines({"next"})), "NEXT");
    EXPECT_EQ(loaded.text(), "NEXT");
}
