#pragma once

class QObject;

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::selftest {

class SelfTestControls;
class SelfTestLog;

// The self test's log of answers, fed from the window: each run is described by
// the speed and the set chosen in its controls, and its sitting ends when "Go"
// is released or the test mode is switched on or off.
SelfTestLog* logSelfTests(SelfTestControls& controls, stats::LearnerHistory& history, QObject* parent);

}  // namespace ditmora::selftest
