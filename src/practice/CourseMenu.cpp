/*
 * Adds the course's actions to a menu and keeps the standard-timing choice. The choice is read
 * from the settings file on construction and changed by the checkable action or the timing dialog.
 * Each change goes through store, which hands it to the apply callback and then writes it back.
 * The course window is built on first use; its judged sessions go into the history when one is
 * set, and are then emitted again from here.
 */
#include "practice/CourseMenu.h"

#include "course/CourseRecord.h"
#include "course/CourseSettings.h"
#include "practice/TimingDialog.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QMenu>

namespace ditmora::course {

CourseMenu::CourseMenu(QMenu* menu, QWidget* mainWindow, CourseWindow::Environment environment,
                       std::function<void(const morse::StandardChoice&)> apply)
    : CourseEvents(menu), mainWindow_(mainWindow), env_(std::move(environment)), apply_(std::move(apply))
{
    choice_ = readStandardChoice(settings::SettingsFile(env_.settingsFile).read());

    course_ = menu->addAction(tr("&Koch course..."), this, &CourseMenu::openCourse);
    course_->setObjectName("ActionKochCourse");
    course_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    menu->addSeparator();
    standard_ = menu->addAction(tr("Sta&ndard timing"));
    standard_->setObjectName("ActionStandardTiming");
    standard_->setCheckable(true);
    standard_->setChecked(choice_.enabled);
    // The lambda updates only the enabled flag and keeps the rest of the choice as it is.
    connect(standard_, &QAction::toggled, this, [this](bool on) {
        choice_.enabled = on;
        store();
    });
    timing_ = menu->addAction(tr("&Timing..."), this, &CourseMenu::openTiming);
    timing_->setObjectName("ActionTiming");
    // The players get the stored choice at once, before any change is made.
    if (apply_)
        apply_(choice_);
}

void CourseMenu::openCourse()
{
    // The window is built once and reused, so the connection is made only on creation and later
    // calls just bring the window forward.
    if (!window_) {
        window_ = new CourseWindow(env_, mainWindow_);
        connect(window_, &CourseWindow::sessionJudged, this, [this](const CourseResult& result) {
            if (history_)
                recordCourseResult(*history_, result);
            emit sessionJudged(result);
        });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void CourseMenu::openTiming()
{
    TimingDialog dialog(choice_, mainWindow_);
    // A cancelled dialog leaves the choice and the settings file untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    choice_ = dialog.choice();
    store();
}

// The callback gets the choice before it is written, so the players follow a change even when the
// settings file is empty or cannot be written.
void CourseMenu::store()
{
    if (apply_)
        apply_(choice_);
    settings::SettingsFile(env_.settingsFile).update(
        [this](settings::IniFile& ini) { writeStandardChoice(ini, choice_); });
}

}  // namespace ditmora::course
