#pragma once

#include "selftest/AnswerRules.h"
#include "stats/HistoryStore.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::selftest {

// What a run of the self test is, as its sitting in the history keeps it.
struct TestRun {
    int wpm = 0;
    // The set practised, as PractisedSet names it.
    QString set;
};

// The set practised, as the learner chose it: "Sequences", or "Random: " and
// the captions of the random sets chosen, without their shortcut marks.
QString PractisedSet(bool sequences, const QStringList& randomCaptions);

// Keeps the self test's answers in the learner's history: a run of the test
// (from "Go" to its release) is one sitting, begun with its first judged answer.
class SelfTestLog : public QObject {
    Q_OBJECT
public:
    // `describeRun` is asked when a run's first answer is judged.
    SelfTestLog(stats::LearnerHistory& history, std::function<TestRun()> describeRun, QObject* parent);
    ~SelfTestLog() override;

    void answered(const QString& sent, const QString& received, Verdict verdict, int answerMs, bool retry,
                  bool listenError);
    // The run is over: its sitting ends now.
    void endRun();

private:
    stats::LearnerHistory& history_;
    std::function<TestRun()> describeRun_;
    std::optional<stats::HistoryStore::SittingId> sitting_;
};

}  // namespace ditmora::selftest
