#pragma once

#include "selftest/AnswerRules.h"

#include <QString>

namespace ditmora::selftest {

// What the speech engine says after an answer: "right", "wrong: it was K",
// "timeout: it was K". The item is spelt character by character, so that "CQ"
// is read as two letters and not as a word.
QString VerdictSentence(Verdict verdict, const QString& item);

// "score 3 of 4", or "no score yet" before the first answer.
QString ScoreSentence(int correct, int attempts);

// The result of a Koch course session: "Lesson 12: 94 percent". The percentage
// is cut, not rounded, so that 89.6 is never heard as the 90 that advances.
// `judged` is false when nothing had been sent to judge.
QString CourseSentence(int lesson, double accuracyPercent, bool judged);

// The result of a character drill: "Drill: 18 of 20 right, 450 milliseconds on
// average"; empty when nothing was answered (nothing to say).
QString DrillSentence(int correct, int answers, int meanReactionMs);

}  // namespace ditmora::selftest
