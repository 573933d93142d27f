#include "selftest/SpokenVerdict.h"

#include <QStringList>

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

QString ScoreSentence(int correct, int attempts)
{
    if (attempts <= 0)
        return QStringLiteral("no score yet");
    return QStringLiteral("score %1 of %2").arg(correct).arg(attempts);
}

}  // namespace ditmora::selftest
