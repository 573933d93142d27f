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

}  // namespace ditmora::selftest
