#include "selftest/SpokenVerdict.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ditmora::selftest {

namespace {

QString spelt(const QString& item)
{
    QStringList parts;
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
        return QStringLiteral("right");
    case Verdict::Wrong:
        return QStringLiteral("wrong: it was ") + spelt(item);
    case Verdict::Timeout:
        return QStringLiteral("timeout: it was ") + spelt(item);
    }
    return {};
}

QString CourseSentence(int lesson, double accuracyPercent, bool judged)
{
    if (!judged)
        return QStringLiteral("Lesson %1: nothing to judge").arg(lesson);
    const int percent = int(std::floor(std::clamp(accuracyPercent, 0.0, 100.0)));
    return QStringLiteral("Lesson %1: %2 percent").arg(lesson).arg(percent);
}

QString DrillSentence(int correct, int answers, int meanReactionMs)
{
    if (answers <= 0)
        return {};
    QString sentence = QStringLiteral("Drill: %1 of %2 right").arg(correct).arg(answers);
    if (correct > 0)
        sentence += QStringLiteral(", %1 milliseconds on average").arg(meanReactionMs);
    return sentence;
}

QString ScoreSentence(int correct, int attempts)
{
    if (attempts <= 0)
        return QStringLiteral("no score yet");
    return QStringLiteral("score %1 of %2").arg(correct).arg(attempts);
}

}  // namespace ditmora::selftest
