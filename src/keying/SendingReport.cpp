/*
 * Builds the plain-text report shown after a sitting of sending. It gives the text, what was read
 * and the accuracy, and notes a stop before the end. It then gives the fist's element and spacing
 * lengths in units against their ideals, the speed achieved and the worst characters. Every line
 * is translated under one SendingReport context, and the lines are joined with newlines.
 */
#include "keying/SendingReport.h"

#include <QCoreApplication>
#include <QStringList>

namespace ditmora::keying {

namespace {

// The texts of this file, translated under one context.
struct SendingReportText {
    Q_DECLARE_TR_FUNCTIONS(SendingReport)
};

QString units(double v)
{
    // Fixed notation with two decimals: 1.0 shows as "1.00".
    return QString::number(v, 'f', 2);
}

// "mean 1.05, spread 0.08 units (12 times; ideal 1)", or that there were none.
QString lengthLine(const QString& what, const LengthStats& s, int ideal)
{
    // Nothing counted gives "none keyed" instead of a mean of zero.
    if (s.count == 0)
        return SendingReportText::tr("%1: none keyed").arg(what);
    // The three strings fill %1 to %3 in one pass; count and ideal then take the lowest markers
    // left, %4 and %5.
    return SendingReportText::tr("%1: mean %2, spread %3 units (%4 times; ideal %5)")
        .arg(what, units(s.mean), units(s.spread))
        .arg(s.count)
        .arg(ideal);
}

}  // namespace

QString decodedText(const std::u32string& decoded)
{
    return QString::fromUcs4(decoded.data(), qsizetype(decoded.size()));
}

QString sendingReport(const SendingResult& r)
{
    QStringList lines;
    // The text is read as Latin-1 bytes, the same widening KeyedText uses before judging.
    lines << SendingReportText::tr("Text: %1").arg(QString::fromLatin1(r.text.data(), qsizetype(r.text.size())));
    lines << SendingReportText::tr("Read: %1").arg(decodedText(r.decoded));
    const auto& j = r.judgement;
    // Accuracy is rounded to a whole number. The extra count appears only when nonzero; otherwise
    // an empty string fills %4.
    lines << SendingReportText::tr("Accuracy: %1 % (%2 of %3 characters right%4)")
                 .arg(QString::number(j.accuracy, 'f', 0))
                 .arg(j.copied)
                 .arg(j.characters.size())
                 .arg(j.extra ? SendingReportText::tr(", %1 extra").arg(j.extra) : QString());
    // Shown when the decoded words did not reach the end of the text.
    if (!r.completed)
        lines << SendingReportText::tr("Stopped early: judged up to the last word keyed.");
    lines << QString();
    const FistReport& f = r.fist;
    lines << SendingReportText::tr("Your fist, against %1 WPM:").arg(r.wpm);
    lines << lengthLine(SendingReportText::tr("Dits"), f.dit, 1);
    lines << lengthLine(SendingReportText::tr("Dahs"), f.dah, 3);
    // The ratio needs both dits and dahs, so it is left out when either count is zero.
    if (f.dit.count > 0 && f.dah.count > 0)
        lines << SendingReportText::tr("Dah/dit ratio: %1 (ideal 3)").arg(units(f.dahDitRatio));
    lines << lengthLine(SendingReportText::tr("Spacing between elements"), f.elementGap, 1);
    lines << lengthLine(SendingReportText::tr("Spacing between characters"), f.characterGap, 3);
    lines << lengthLine(SendingReportText::tr("Spacing between words"), f.wordGap, 7);
    lines << SendingReportText::tr("Speed achieved: %1 WPM (elements at %2 WPM)")
                 .arg(QString::number(f.wpm, 'f', 1), QString::number(f.elementWpm, 'f', 1));
    if (!r.worst.empty()) {
        QStringList worst;
        for (const CharacterFist& c : r.worst) {
            // A character of 0 is shown as the unknown mark.
            const char32_t ch = c.character ? c.character : kUnknownMark;
            worst << SendingReportText::tr("%1 (%2 % off)").arg(QString::fromUcs4(&ch, 1), QString::number(c.offPercent, 'f', 0));
        }
        lines << SendingReportText::tr("Sent worst: %1").arg(worst.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace ditmora::keying
