#include "selftest/ScoreRules.h"

#include "player/SetRules.h"

#include <QCoreApplication>
#include <cmath>

namespace ditmora::selftest {

QString ZeroHash(double value)
{
    const long long whole = std::llround(value);
    const QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(2, QLatin1Char('0'));
    return whole < 0 ? QStringLiteral("-") + digits : digits;
}

QString ScorePanelText(int correct, int attempts)
{
    return QString::number(correct) + QLatin1Char('/') + QString::number(attempts);
}

QString ScoreCaption(int correct, int attempts, int correctSeconds)
{
    // Only shown once an attempt has been counted; a zero still reads as 00%.
    const double rate = attempts > 0 ? double(correct) / double(attempts) * 100.0 : 0.0;
    const int average = correctSeconds / (correct > 0 ? correct : 1);
    return QCoreApplication::translate("ScoreRules", "Score %1% (Avg %2s)").arg(ZeroHash(rate), ZeroHash(average));
}

QString CorrectResultText(int seconds)
{
    return QStringLiteral("Ok ") + QString::fromStdString(player::ThreeDigits(seconds)) + QLatin1Char('s');
}

WinColor ResultRowColor(const QString& received)
{
    if (received.contains(QLatin1String("Ok")))
        return kVerdictGreen;
    if (received == QLatin1String("Timeout"))
        return kVerdictBlack;
    return kVerdictRed;
}

}  // namespace ditmora::selftest
