#pragma once

#include "common/WinColor.h"

#include <QString>

namespace ditmora::selftest {

// The score and result texts of a test, and the colour of each result row.

// The counters of a test's score.
struct ScoreCount {
    // Judged attempts; also the number of the newest result row.
    int AttemptCount = 0;
    int CorrectCount = 0;
    // Sum of the whole seconds the correct answers took.
    int CorrectSeconds = 0;
};

// A number written with the pattern "0#": rounded to a whole number (halves away
// from zero, as a percentage is read) and written with at least two digits.
// 5 -> "05", 78 -> "78", 100 -> "100", 12.5 -> "13".
QString ZeroHash(double value);

// The score panel: correct answers over attempts, "7/9".
QString ScorePanelText(int correct, int attempts);

// The score group's caption once an attempt has been judged: the success rate and
// the average time of the correct answers, the remainder dropped,
// "Score 78% (Avg 03s)".
QString ScoreCaption(int correct, int attempts, int correctSeconds);

// The "Received" text of a correct answer given after `seconds`: "Ok 004s".
QString CorrectResultText(int seconds);

// The "Received" text of an answer that did not come in time: "Timeout".
QString TimeoutResultText();

inline constexpr WinColor kVerdictGreen = 0x008000;  // #008000
inline constexpr WinColor kVerdictRed = 0x0000FF;    // #FF0000
inline constexpr WinColor kVerdictBlack = 0x000000;

// A result row's colour, read from its "Received" text: green when it holds "Ok"
// anywhere, black for "Timeout", red for a wrong answer. Typed answers are upper
// case, so a wrong "OK" is never green. The words are read in the language the
// rows are written in.
WinColor ResultRowColor(const QString& received);

}  // namespace ditmora::selftest
