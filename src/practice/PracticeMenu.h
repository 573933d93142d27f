#pragma once

#include "practice/PracticeHost.h"

#include <QMenuBar>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace ditmora::course {
class CourseMenu;
}

namespace ditmora::keying {
class SendingWindow;
}

namespace ditmora::stats {
class DrillWindow;
class StatsWindow;
}

namespace ditmora::ui {

class ExportAudioWindow;

// The main window's menu bar with its one "Practice" menu: the doorway to the
// learning windows that sit beside the main window's own controls (course,
// drill, sending, statistics, export). Each window is built on first use and
// gets what it needs from here, never the main window itself; the menu in turn
// knows the main window only through `host`.
class PracticeMenu : public QObject {
    Q_OBJECT
public:
    explicit PracticeMenu(PracticeHost host);
    ~PracticeMenu() override;

    QMenuBar* menuBar() const { return bar_; }
    QMenu* menu() const { return menu_; }

    // The settings file the learning windows keep their own sections in; empty
    // when the program has no usable folder (nothing is then kept).
    QString settingsFile() const;

    course::CourseMenu* course() const { return course_; }
    // Opens (or raises) the statistics window and the character drill.
    void showStatistics();
    void showDrill();
    // "Sending practice...": the sending window, built on first use.
    void showSending();
    keying::SendingWindow* sendingWindow() const { return sendingWindow_.get(); }
    // "Export audio...": the export window, built on first use.
    ExportAudioWindow* exportWindow();
    // Closes every learning window that is open, each as its own close does
    // (a session is stopped and judged, a drill ends its sitting, settings are
    // kept): the main window is closing and the program with it.
    void closeLearningWindows();

private:
    void addHistoryEntries();
    // The option is kept in the settings file, section [Practice].
    void loadWeakFirst();
    void saveWeakFirst(bool on);

    PracticeHost host_;
    QMenuBar* bar_ = nullptr;
    QMenu* menu_ = nullptr;
    course::CourseMenu* course_ = nullptr;
    QAction* weakFirst_ = nullptr;
    // Top-level windows (no parent), so the menu owns them; they go in the
    // reverse order: sending, drill, statistics.
    std::unique_ptr<stats::StatsWindow> statsWindow_;
    std::unique_ptr<stats::DrillWindow> drillWindow_;
    std::unique_ptr<keying::SendingWindow> sendingWindow_;
    ExportAudioWindow* exportWindow_ = nullptr;
};

}  // namespace ditmora::ui
