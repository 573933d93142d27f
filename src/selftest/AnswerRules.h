#pragma once

#include <QString>

namespace ditmora::selftest {

// The rules of one answer: what can be typed, how it is judged, and what the
// countdown line and the big display say while the answer is awaited.

enum class Verdict { Correct, Timeout, Wrong };

// Correct when the answer equals the item exactly; an empty answer is a timeout
// (the time ran out or the item was skipped); anything else is wrong.
Verdict Judge(const QString& answer, const QString& item);

// The characters the answer field takes: letters, digits, space and the signs
// ! " $ & ' ( ) + , - . / : ; = @. The question mark is not among them.
bool AnswerCharAccepted(QChar c);

// What the answer field keeps of a typed or pasted text: lower-case letters in
// upper case, every character outside the accepted set left out.
QString FilterAnswer(const QString& typed);

// The countdown line shown while an answer is awaited:
// "F7 or [?] to repeat - ESC to skip - 007". After a repeat the countdown can pass
// zero while the restarted timeout still runs; it then reads "-03".
QString CountdownLine(int countdown);

// The big display's alternating prompt. `reference` is the countdown value the
// current cycle started at; the prompt says "F7 or [?] Again" for three seconds,
// then "Esc To Skip", and a new cycle starts five seconds after the last.
struct BigPrompt {
    QString text;
    int reference = 0;
};
BigPrompt NextBigPrompt(int reference, int countdown);

// The pitch position a repeat is announced at: one step up, or one step down from
// the top position 10.
int RepeatPitchPosition(int position);

}  // namespace ditmora::selftest
