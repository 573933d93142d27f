#pragma once

#include "practice/ExportPlan.h"

#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::morse {
struct StandardChoice;
}

namespace ditmora::selftest {
class SpokenResults;
}

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::ui {

// What the Practice menu and the learning windows take from the main window,
// and nothing more. The functions are asked at the moment they are needed, so
// a window built later sees the main window as it is then.
struct PracticeHost {
    QWidget* window = nullptr;                  // owns the menu bar and the export window
    audio::AudioEngine* engine = nullptr;
    stats::LearnerHistory* history = nullptr;
    QLabel* status = nullptr;                   // the status line: the history's notices go here
    std::function<QString()> settingsFile;      // empty: the program keeps nothing
    std::function<int()> pitch;                 // the main window's tone, Hz
    std::function<int()> wpm;                   // the main window's speed
    std::function<bool()> mainPlaying;
    std::function<selftest::SpokenResults*()> spokenResults;  // null while there are none
    std::function<void(const morse::StandardChoice&)> setStandardTiming;
    std::function<ExportPlan()> exportPlan;     // what the main window would play now
};

}  // namespace ditmora::ui
