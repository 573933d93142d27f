#include "selftest/SelfTestLog.h"

#include "selftest/SelfTestControls.h"
#include "stats/LearnerHistory.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace ditmora::selftest {

SelfTestLog::SelfTestLog(SelfTestControls& controls, stats::LearnerHistory& history, QObject* parent)
    : QObject(parent), controls_(controls), history_(history)
{
    connect(controls.startTestToggle(), &QPushButton::toggled, this, [this](bool on) {
        if (!on)
            endRun();
    });
    connect(controls.selfTestToggle(), &QPushButton::toggled, this, [this] { endRun(); });
}

SelfTestLog::~SelfTestLog()
{
    endRun();
}

QString SelfTestLog::setName() const
{
    if (controls_.sequenceSetRadio()->isChecked())
        return QStringLiteral("Sequences");
    QStringList names;
    for (QCheckBox* box : controls_.randomSetChecks())
        if (box->isChecked())
            names << box->text().remove(QLatin1Char('&'));
    return QStringLiteral("Random: ") + names.join(QStringLiteral(", "));
}

void SelfTestLog::answered(const QString& sent, const QString& received, Verdict verdict, int answerMs, bool retry,
                           bool listenError)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!sitting_) {
        stats::SittingInfo info;
        info.kind = stats::SittingKind::SelfTest;
        info.startMs = now;
        info.wpm = controls_.speedSpin()->value();
        info.set = setName();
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
    sitting_.reset();
}

}  // namespace ditmora::selftest
