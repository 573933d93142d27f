#pragma once

#include "selftest/AnswerRules.h"
#include "stats/HistoryStore.h"

#include <QObject>
#include <optional>

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::selftest {

class SelfTestControls;

// Keeps the self test's answers in the learner's history: a run of the test
// (from "Go" to its release) is one sitting, begun with its first judged answer.
class SelfTestLog : public QObject {
    Q_OBJECT
public:
    SelfTestLog(SelfTestControls& controls, stats::LearnerHistory& history, QObject* parent);
    ~SelfTestLog() override;

    void answered(const QString& sent, const QString& received, Verdict verdict, int answerMs, bool retry,
                  bool listenError);
    // The run is over: its sitting ends now.
    void endRun();

private:
    // The set practised, as the learner chose it.
    QString setName() const;

    SelfTestControls& controls_;
    stats::LearnerHistory& history_;
    std::optional<stats::HistoryStore::SittingId> sitting_;
};

}  // namespace ditmora::selftest
