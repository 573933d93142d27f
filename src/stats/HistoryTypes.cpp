/*
 * Checks a row against the limits a kept row may hold, compares sittings and answers field by
 * field, and converts sitting kinds and verdicts to and from the words used in exported files. The
 * name tables are indexed by the enum values, so a word's position in its array is the number that
 * is stored.
 */
#include "stats/HistoryTypes.h"

#include <QCoreApplication>
#include <array>

namespace ditmora::stats {

namespace {

// Also the words of the exported files: changing one breaks their import.
const std::array<const char*, kSittingKindCount> kKindNames = {"self test", "course", "drill", "sending"};
// The order follows Verdict: index 0 is Correct, 1 is Wrong and 2 is Timeout.
const std::array<const char*, 3> kVerdictNames = {"correct", "wrong", "timeout"};

}  // namespace

QString rowProblem(const HistoryRow& row, qint64 nowMs)
{
    // One bound serves every time check below: with nowMs N, a time up to N plus 86,400,000 ms
    // passes. The checks run in order, and only the first one that fails is reported.
    const qint64 latest = nowMs + kFutureSlackMs;
    const SittingInfo& s = row.sitting;
    if (s.startMs < kEarliestMs || s.startMs > latest)
        return QCoreApplication::translate("HistoryTypes", "the sitting's start is not a time of this program (before 2000 or in the future)");
    // An end of 0 passes, for a sitting that never ended.
    if (s.endMs != 0 && (s.endMs < s.startMs || s.endMs > latest))
        return QCoreApplication::translate("HistoryTypes", "the sitting ends before it starts, or in the future");
    if (s.wpm < 0 || s.wpm > kMaxWpm || s.effectiveWpm < 0 || s.effectiveWpm > kMaxWpm)
        return QCoreApplication::translate("HistoryTypes", "a speed is not between 0 and %1 WPM").arg(kMaxWpm);
    if (row.item.atMs < kEarliestMs || row.item.atMs > latest)
        return QCoreApplication::translate("HistoryTypes", "the answer's time is not a time of this program (before 2000 or in the future)");
    if (row.item.answerMs < 0 || row.item.answerMs > kMaxAnswerMs)
        return QCoreApplication::translate("HistoryTypes", "the answer time is not between 0 and %1 ms").arg(kMaxAnswerMs);
    return {};
}

bool sameSitting(const SittingInfo& a, const SittingInfo& b)
{
    return a.kind == b.kind && a.startMs == b.startMs && a.endMs == b.endMs && a.wpm == b.wpm
        && a.effectiveWpm == b.effectiveWpm && a.set == b.set;
}

bool sameAnswer(const JudgedItem& a, const JudgedItem& b)
{
    return a.atMs == b.atMs && a.sent == b.sent && a.received == b.received && a.verdict == b.verdict
        && a.answerMs == b.answerMs && a.retry == b.retry && a.listenError == b.listenError;
}

QString kindName(SittingKind kind)
{
    return QString::fromLatin1(kKindNames[std::size_t(kind)]);
}

QString verdictName(Verdict verdict)
{
    return QString::fromLatin1(kVerdictNames[std::size_t(verdict)]);
}

bool kindFromName(const QString& name, SittingKind* kind)
{
    // The match is exact and case-sensitive; when nothing matches, *kind is left as it was.
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (name == QLatin1String(kKindNames[i])) {
            *kind = SittingKind(i);
            return true;
        }
    }
    return false;
}

bool verdictFromName(const QString& name, Verdict* verdict)
{
    for (std::size_t i = 0; i < kVerdictNames.size(); ++i) {
        if (name == QLatin1String(kVerdictNames[i])) {
            *verdict = Verdict(i);
            return true;
        }
    }
    return false;
}

}  // namespace ditmora::stats
