#include "course/JudgedText.h"

#include <QStringList>

#include <algorithm>

namespace ditmora::course {

namespace {

bool groupBreak(const AlignedColumn& column)
{
    return column.sent == U' ';
}

// Text colours that read on light and dark palettes alike. Each kind of fault
// also has a mark of its own, so that colour is never the only sign: a mistake
// is underlined, a missed character shows "_" in the copy, an extra one is
// struck through.
struct FaultLook {
    const char* colour;
    const char* decoration;
};
constexpr FaultLook kMistake{"#e0463c", "underline"};
constexpr FaultLook kMiss{"#d08a00", "none"};
constexpr FaultLook kExtra{"#8a6fd0", "line-through"};

QString marked(const FaultLook& look, const QString& cell, FaultColours colours)
{
    // A high-contrast desktop keeps its own text colour; the mark stays.
    const QString colour =
        colours == FaultColours::Desktop ? QString() : QStringLiteral("color:%1;").arg(look.colour);
    return QStringLiteral("<span style=\"%1text-decoration:%2\">%3</span>").arg(colour, look.decoration, cell);
}

}  // namespace

std::vector<JudgedLine> judgedLines(const std::vector<AlignedColumn>& columns, std::size_t width)
{
    width = std::max<std::size_t>(width, 1);
    std::vector<JudgedLine> lines;
    std::size_t from = 0;
    const std::size_t n = columns.size();
    while (from < n) {
        while (from < n && groupBreak(columns[from]))
            ++from;
        if (from == n)
            break;
        std::size_t to = from;      // end of the last whole group that fits
        std::size_t scan = from;
        while (scan < n) {
            std::size_t groupEnd = scan;
            while (groupEnd < n && !groupBreak(columns[groupEnd]))
                ++groupEnd;
            if (groupEnd - from > width)
                break;
            to = groupEnd;
            scan = groupEnd;
            while (scan < n && groupBreak(columns[scan]))
                ++scan;
            if (scan == n || scan - from >= width)
                break;
        }
        if (to == from)
            to = from + width;  // one group longer than a line: cut where the line ends
        lines.push_back({from, to});
        from = to;
    }
    return lines;
}

QString judgedTextHtml(const Judgement& judgement, std::size_t width, FaultColours colours)
{
    // Typed text is the learner's own, but it is still escaped: markup typed into
    // the copy shows as typed.
    auto cell = [](char32_t ch) {
        return ch == 0 ? QStringLiteral("&nbsp;") : QString::fromUcs4(&ch, 1).toHtmlEscaped();
    };
    QStringList rows;
    for (const JudgedLine& line : judgedLines(judgement.columns, width)) {
        QString sentRow;
        QString typedRow;
        for (std::size_t c = line.from; c < line.to; ++c) {
            const AlignedColumn& col = judgement.columns[c];
            const FaultLook* look = nullptr;
            if (col.extra())
                look = &kExtra;
            else if (col.typed == 0)
                look = &kMiss;
            else if (col.typed != col.sent)
                look = &kMistake;
            QString s = col.extra() ? QStringLiteral("&nbsp;") : cell(col.sent);
            QString t = col.typed == 0 ? QStringLiteral("_") : cell(col.typed);
            if (col.sent == U' ')
                s = t = QStringLiteral("&nbsp;");
            if (look) {
                s = marked(*look, s, colours);
                t = marked(*look, t, colours);
            }
            sentRow += s;
            typedRow += t;
        }
        rows << QStringLiteral("<p style=\"white-space:pre\">%1<br>%2</p>").arg(sentRow, typedRow);
    }
    return rows.join(QString());
}

}  // namespace ditmora::course
