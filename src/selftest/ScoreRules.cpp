/*
 * Writes the score and result texts and reads a row's colour back from its text. The correct word
 * is cut from the same translated pattern that CorrectResultText writes with, so the two stay in
 * step in any language.
 */
#include "selftest/ScoreRules.h"

#include "player/SetRules.h"

#include <QCoreApplication>
#include <cmath>

namespace ditmora::selftest {

QString ZeroHash(double value)
{
    const long long whole = std::llround(value);
    // The sign is added after padding, so -5 gives "-05".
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
    // Integer division drops the remainder: 10 seconds over 3 correct answers gives 3. With no
    // correct answer the divisor is 1.
    const int average = correctSeconds / (correct > 0 ? correct : 1);
    return QCoreApplication::translate("ScoreRules", "Score %1% (Avg %2s)").arg(ZeroHash(rate), ZeroHash(average));
}

namespace {

QString correctPattern()
{
    return QCoreApplication::translate("ScoreRules", "Ok %1s");
}

// The word of a correct answer's text: what stands beside its number ("Ok").
QString correctWord()
{
    const QString pattern = correctPattern();
    const QString before = pattern.section(QStringLiteral("%1"), 0, 0).trimmed();
    // When the translation puts the number first, the word is taken from after it.
    return before.isEmpty() ? pattern.section(QStringLiteral("%1"), 1).trimmed() : before;
}

}  // namespace

QString CorrectResultText(int seconds)
{
    return correctPattern().arg(QString::fromStdString(player::ThreeDigits(seconds)));
}

QString TimeoutResultText()
{
    return QCoreApplication::translate("ScoreRules", "Timeout");
}

WinColor ResultRowColor(const QString& received)
{
    const QString correct = correctWord();
    // The empty check matters: contains with an empty string is true, which would make every row
    // green.
    if (!correct.isEmpty() && received.contains(correct))
        return kVerdictGreen;
    if (received == TimeoutResultText())
        return kVerdictBlack;
    return kVerdictRed;
}

}  // namespace ditmora::selftest
