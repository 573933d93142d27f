#pragma once

#include "course/CourseEvents.h"
#include "practice/CourseWindow.h"
#include "morse/StandardSynth.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::course {

// The course's entries in the main window's Practice menu: "Koch course..."
// opens the course window; "Standard timing" (checkable) and "Timing..." choose
// how the main window's own players key. The choice is kept in the settings file
// and handed to the players through `apply`, at once and on every change.
class CourseMenu : public CourseEvents {
    Q_OBJECT
public:
    CourseMenu(QMenu* menu, QWidget* mainWindow, CourseWindow::Environment environment,
               std::function<void(const morse::StandardChoice&)> apply);

    CourseWindow* window() const { return window_; }
    // Every judged session goes into this history from now on (none: kept in
    // the window only).
    void recordInto(stats::LearnerHistory* history) { history_ = history; }
    QAction* courseAction() const { return course_; }
    QAction* standardAction() const { return standard_; }
    QAction* timingAction() const { return timing_; }
    // Opens the course window (built on first use).
    void openCourse();
    void openTiming();

private:
    void store();

    QWidget* mainWindow_;
    CourseWindow::Environment env_;
    std::function<void(const morse::StandardChoice&)> apply_;
    morse::StandardChoice choice_;
    CourseWindow* window_ = nullptr;
    stats::LearnerHistory* history_ = nullptr;
    QAction* course_ = nullptr;
    QAction* standard_ = nullptr;
    QAction* timing_ = nullptr;
};

}  // namespace ditmora::course
