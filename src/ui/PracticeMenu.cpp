#include "ui/PracticeMenu.h"

#include "app/DataFolder.h"
#include "app/Settings.h"
#include "course/CourseMenu.h"
#include "player/CharPlayer.h"
#include "ui/ExportAudioWindow.h"
#include "ui/ExportPlanReader.h"
#include "ui/FormMain.h"

#include <QAction>
#include <QKeySequence>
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

    QAction* exportAudio = menu_->addAction(tr("Export &audio..."));
    exportAudio->setObjectName("ActionExportAudio");
    exportAudio->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(exportAudio, &QAction::triggered, this, [this] {
        ExportAudioWindow* window = exportWindow();
        window->show();
        window->raise();
        window->activateWindow();
    });
}

ExportAudioWindow* PracticeMenu::exportWindow()
{
    if (!exportWindow_)
        exportWindow_ = new ExportAudioWindow([&form = form_] { return readExportPlan(form); }, &form_);
    return exportWindow_;
}

QString PracticeMenu::settingsFile() const
{
    const QString folder = app::ProgramFolder();
    return folder.isEmpty() ? QString() : app::settingsPath(folder);
}

}  // namespace ditmora::ui
