#pragma once

#include <QString>
#include <QtGlobal>

namespace ditmora::stats {

// What a stretch of practice was. The numbers are stored in the history file:
// never renumber them, only add.
enum class SittingKind { SelfTest = 0, Course = 1, Drill = 2, Sending = 3 };
inline constexpr int kSittingKindCount = 4;

// How an answer was judged. Stored as numbers as well.
enum class Verdict { Correct = 0, Wrong = 1, Timeout = 2 };

// One stretch of practice: a self-test run, a course lesson, a drill.
struct SittingInfo {
    SittingKind kind = SittingKind::SelfTest;
    qint64 startMs = 0;  // milliseconds since the epoch, UTC
    qint64 endMs = 0;    // 0 while it runs (or when the program ended before it did)
    int wpm = 0;         // character speed
    int effectiveWpm = 0;  // overall speed with wider gaps; 0 when the same as wpm
    QString set;         // the set or lesson practised, in the user's words
};

// One judged answer.
struct JudgedItem {
    qint64 atMs = 0;     // when it was judged, milliseconds since the epoch
    QString sent;        // what was played
    QString received;    // what the learner typed (empty on a timeout)
    Verdict verdict = Verdict::Correct;
    int answerMs = 0;    // from the moment the item was heard to the answer
    bool retry = false;  // a second (or later) try at the same item
    bool listenError = false;  // the wrong answer was played back to the learner
};

// An item with the sitting it belongs to, as read back.
struct HistoryRow {
    qint64 sittingId = 0;
    SittingInfo sitting;
    JudgedItem item;
};

// What a kept answer or sitting can hold. An import refuses anything else, an
// export leaves out what a damaged or edited file holds beyond them, and the
// store keeps what it records within them, so every export can be imported.
inline constexpr qint64 kEarliestMs = 946'684'800'000;  // 2000-01-01, before any sitting of this program
inline constexpr qint64 kFutureSlackMs = 24LL * 3600 * 1000;  // a clock a day ahead is still believed
inline constexpr int kMaxWpm = 60;
inline constexpr int kMaxAnswerMs = 3600 * 1000;  // an hour: anything longer is no answer time

// Why a row cannot be kept (in the terms of an exported file), or empty. Times
// later than `nowMs` plus a day are refused.
QString rowProblem(const HistoryRow& row, qint64 nowMs);
// Whether two rows that name one sitting describe it alike.
bool sameSitting(const SittingInfo& a, const SittingInfo& b);
// Whether two answers are alike in every field.
bool sameAnswer(const JudgedItem& a, const JudgedItem& b);

QString kindName(SittingKind kind);
QString verdictName(Verdict verdict);
// The reverse of the two above; false for a name that is not one of them.
bool kindFromName(const QString& name, SittingKind* kind);
bool verdictFromName(const QString& name, Verdict* verdict);

}  // namespace ditmora::stats
