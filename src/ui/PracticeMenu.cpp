#include "ui/PracticeMenu.h"

#include "app/DataFolder.h"
#include "app/Settings.h"
#include "course/CourseMenu.h"
#include "player/CharPlayer.h"
#include "ui/FormMain.h"

#include <QMenu>
#include <QMenuBar>

namespace ditmora::ui {

PracticeMenu::PracticeMenu(FormMain& form) : QObject(&form), form_(form)
{
    bar_ = new QMenuBar(&form);
    bar_->setObjectName("MenuBarMain");
    bar_->setAccessibleName(tr("Menu bar"));
    menu_ = bar_->addMenu(tr("&Practice"));
    menu_->setObjectName("MenuPractice");

    course_ = new course::CourseMenu(
        menu_, &form, {&form.audio(), settingsFile(), [&form] { return form.ToneFrequency; },
                       [&form] { return !form.StopRequested; }},
        [&form](const morse::StandardChoice& choice) { form.charPlayer->setStandardTiming(choice); });
}

QString PracticeMenu::settingsFile() const
{
    const QString folder = app::ProgramFolder();
    return folder.isEmpty() ? QString() : app::settingsPath(folder);
}

}  // namespace ditmora::ui
