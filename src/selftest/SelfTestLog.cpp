#include "selftest/SelfTestLog.h"

#include "stats/LearnerHistory.h"
#include "ui/FormMain.h"

#include <QDateTime>

namespace ditmora::selftest {

SelfTestLog::SelfTestLog(ui::FormMain& form, stats::LearnerHistory& history)
    : QObject(&form), form_(form), history_(history)
{
    connect(form.ToggleBoxStartTest, &QPushButton::toggled, this, [this](bool on) {
        if (!on)
            endRun();
    });
    connect(form.ToggleSelfTest, &QPushButton::toggled, this, [this] { endRun(); });
}

SelfTestLog::~SelfTestLog()
{
    endRun();
}

QString SelfTestLog::setName() const
{
    if (form_.RadioButtonSeqTest->isChecked())
        return QStringLiteral("Sequences");
    QStringList names;
    for (QCheckBox* box : {form_.ChkLtr, form_.ChkNum, form_.ChkSpc, form_.ChkGroup, form_.ChkSerial, form_.ChkQcode,
                           form_.ChkAbv, form_.ChkCall, form_.ChkPrefix, form_.ChkConj, form_.ChkCustom})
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
        info.wpm = form_.SpinEditSpeed->value();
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
