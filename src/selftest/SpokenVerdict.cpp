/*
 * Builds the sentences the speech engine says for verdicts, scores, course sessions and drills.
 * Each one is a translatable pattern filled with numbers or the spelt item; nothing is kept
 * between calls.
 */
#include "selftest/SpokenVerdict.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ditmora::selftest {

namespace {

QString spelt(const QString& item)
{
    QStringList parts;
    // Spaces are dropped and each other character stands alone: "CQ DE" becomes "C Q D E".
    for (const QChar c : item)
        if (!c.isSpace())
            parts << QString(c);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

QString VerdictSentence(Verdict verdict, const QString& item)
{
    switch (verdict) {
    case Verdict::Correct:
        return QCoreApplication::translate("SpokenVerdict", "right");
    case Verdict::Wrong:
        return QCoreApplication::translate("SpokenVerdict", "wrong: it was %1").arg(spelt(item));
    case Verdict::Timeout:
        return QCoreApplication::translate("SpokenVerdict", "timeout: it was %1").arg(spelt(item));
    }
    // A value outside the three verdicts gives an empty sentence.
    return {};
}

QString CourseSentence(int lesson, double accuracyPercent, bool judged)
{
    if (!judged)
        return QCoreApplication::translate("SpokenVerdict", "Lesson %1: nothing to judge").arg(lesson);
    // The value is clamped before it is cut: 120 gives 100, -3 gives 0 and 89.6 gives 89.
    const int percent = int(std::floor(std::clamp(accuracyPercent, 0.0, 100.0)));
    return QCoreApplication::translate("SpokenVerdict", "Lesson %1: %2 percent").arg(lesson).arg(percent);
}

QString DrillSentence(int correct, int answers, int meanReactionMs)
{
    // An empty sentence is what speakLater skips.
    if (answers <= 0)
        return {};
    QString sentence = QCoreApplication::translate("SpokenVerdict", "Drill: %1 of %2 right").arg(correct).arg(answers);
    // The average is left out when nothing was right.
    if (correct > 0)
        sentence += QCoreApplication::translate("SpokenVerdict", ", %1 milliseconds on average").arg(meanReactionMs);
    return sentence;
}

QString ScoreSentence(int correct, int attempts)
{
    if (attempts <= 0)
        return QCoreApplication::translate("SpokenVerdict", "no score yet");
    return QCoreApplication::translate("SpokenVerdict", "score %1 of %2").arg(correct).arg(attempts);
}

}  // namespace ditmora::selftest
