#pragma once

#include <QObject>
#include <QString>

class QCheckBox;

namespace ditmora::selftest {

class SelfTestControls;

// Self-test mode and test runs: "Self Test" turns the window into a copying exam
// and gives back the user's own settings afterwards; "Go" runs the chosen random
// or sequence set item by item until it is released.
class TestMode : public QObject {
    Q_OBJECT
public:
    TestMode(SelfTestControls& controls, QObject* parent);

    // Enters or leaves the mode, following the toggle's state.
    void ToggleSelfTestClick();
    // Starts a run (returning when it is over) or stops it.
    void ToggleBoxStartTestClick();
    // The answer field takes input exactly while "Go" is down.
    void ToggleBoxStartTestChange();

private:
    void enterMode();
    void leaveMode();

    SelfTestControls& controls_;
    // The user's own settings, kept while the mode is on.
    bool keptConfused_ = false;
    int keptRepeat_ = 1;
    int keptSeparation_ = 1;
    // The hint "Go" had before the run; it reads "Stop test" while one runs.
    QString keptStartHint_;
};

}  // namespace ditmora::selftest
