/*
 * Holds the answer rules of a self test as free functions with no state of their own. They filter
 * typed text, judge it against the item, and give the countdown text, the big prompt and the
 * repeat pitch while an answer is awaited.
 */
#include "selftest/AnswerRules.h"

#include "player/SetRules.h"

#include <QCoreApplication>
#include <QStringView>

namespace ditmora::selftest {

Verdict Judge(const QString& answer, const QString& item)
{
    // Equality is checked first and is case-sensitive, so an empty item with an empty answer is
    // Correct, not a timeout.
    if (answer == item)
        return Verdict::Correct;
    return answer.isEmpty() ? Verdict::Timeout : Verdict::Wrong;
}

bool AnswerCharAccepted(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    return u != 0 && QStringView(u" !\"$&'()+,-./:;=@\b").contains(QChar(u));
}

QString FilterAnswer(const QString& typed)
{
    QString kept;
    kept.reserve(typed.size());
    for (QChar c : typed) {
        // Backspace passes AnswerCharAccepted, so the field takes the editing key, but it is never
        // kept in the text.
        if (!AnswerCharAccepted(c) || c == QLatin1Char('\b'))
            continue;
        const char16_t u = c.unicode();
        // Only ASCII a to z are shifted, by offset: "cq de" becomes "CQ DE".
        kept.append(u >= u'a' && u <= u'z' ? QChar(char16_t(u - u'a' + u'A')) : c);
    }
    return kept;
}

QString CountdownLine(int countdown)
{
    QString digits;
    if (countdown >= 0) {
        digits = QString::fromStdString(player::ThreeDigits(countdown));
    } else {
        // Negative values are capped at 99: -3 reads "-03" and -150 reads "-99".
        const int past = -countdown > 99 ? 99 : -countdown;
        digits = QStringLiteral("-") + QString::number(past).rightJustified(2, QLatin1Char('0'));
    }
    return QCoreApplication::translate("AnswerRules", "F7 or [?] to repeat - ESC to skip - %1").arg(digits);
}

BigPrompt NextBigPrompt(int reference, int countdown)
{
    const int elapsed = reference - countdown;
    if (elapsed <= 2)
        return {QCoreApplication::translate("AnswerRules", "F7 or [?] Again"), reference};
    // Traced with reference 20: countdown 18 gives elapsed 2 and "Again"; 17 gives "Esc To Skip";
    // 15 gives elapsed 5, and 15 becomes the new reference.
    return {QCoreApplication::translate("AnswerRules", "Esc To Skip"), elapsed >= 5 ? countdown : reference};
}

int RepeatPitchPosition(int position)
{
    return position < 10 ? position + 1 : position - 1;
}

}  // namespace ditmora::selftest
