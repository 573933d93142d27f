/*
 * Writes self test answers into the learner history. The first answered call opens a sitting,
 * described by the callback given at construction. Later answers are recorded into that sitting
 * until endRun closes it, and the destructor also calls endRun.
 */
#include "selftest/SelfTestLog.h"

#include "stats/LearnerHistory.h"

#include <QDateTime>

namespace ditmora::selftest {

QString PractisedSet(bool sequences, const QStringList& randomCaptions)
{
    if (sequences)
        return QStringLiteral("Sequences");
    QStringList names;
    // The caption is a copy, so removing '&' leaves the list alone: "&Letters" becomes "Letters".
    for (QString caption : randomCaptions)
        names << caption.remove(QLatin1Char('&'));
    return QStringLiteral("Random: ") + names.join(QStringLiteral(", "));
}

SelfTestLog::SelfTestLog(stats::LearnerHistory& history, std::function<TestRun()> describeRun, QObject* parent)
    : QObject(parent), history_(history), describeRun_(std::move(describeRun))
{
}

SelfTestLog::~SelfTestLog()
{
    endRun();
}

void SelfTestLog::answered(const QString& sent, const QString& received, Verdict verdict, int answerMs, bool retry,
                           bool listenError)
{
    // One timestamp serves as both the sitting's start and the first item's time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!sitting_) {
        const TestRun run = describeRun_();
        stats::SittingInfo info;
        info.kind = stats::SittingKind::SelfTest;
        info.startMs = now;
        info.wpm = run.wpm;
        info.set = run.set;
        sitting_ = history_.beginSitting(info);
    }
    stats::JudgedItem item;
    item.atMs = now;
    item.sent = sent;
    item.received = received;
    item.verdict = verdict == Verdict::Correct ? stats::Verdict::Correct
        : verdict == Verdict::Timeout         ? stats::Verdict::Timeout
                                              : stats::Verdict::Wrong;
    item.answerMs = answerMs;
    item.retry = retry;
    item.listenError = listenError;
    history_.record(*sitting_, item);
}

void SelfTestLog::endRun()
{
    if (!sitting_)
        return;
    history_.endSitting(*sitting_, QDateTime::currentMSecsSinceEpoch());
    // Cleared so that a second endRun does nothing and the next answer opens a new sitting.
    sitting_.reset();
}

}  // namespace ditmora::selftest
