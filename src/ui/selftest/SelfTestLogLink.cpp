/*
 * Creates the SelfTestLog for a learner's history and ties it to the window's toggles. The log
 * gets a callback that reads the speed and the chosen set each time it is called; releasing "Go",
 * or switching "Self Test" either way, ends the run.
 */
#include "ui/selftest/SelfTestLogLink.h"

#include "selftest/SelfTestLog.h"
#include "ui/selftest/SelfTestControls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace ditmora::selftest {

SelfTestLog* logSelfTests(SelfTestControls& controls, stats::LearnerHistory& history, QObject* parent)
{
    auto* log = new SelfTestLog(
        history,
        [&controls] {
            QStringList chosen;
            for (QCheckBox* box : controls.randomSetChecks())
                if (box->isChecked())
                    chosen << box->text();
            return TestRun{controls.speedSpin()->value(),
                           PractisedSet(controls.sequenceSetRadio()->isChecked(), chosen)};
        },
        parent);
    QObject::connect(controls.startTestToggle(), &QPushButton::toggled, log, [log](bool on) {
        if (!on)
            log->endRun();
    });
    QObject::connect(controls.selfTestToggle(), &QPushButton::toggled, log, [log] { log->endRun(); });
    return log;
}

}  // namespace ditmora::selftest
