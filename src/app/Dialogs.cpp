#include "app/Dialogs.h"

#include "ui/FrmInfo.h"
#include "ui/FrmUpdate.h"
#include "ui/MainWindow.h"
#include "update/Updater.h"

namespace ditmora::app {

ui::FrmUpdate& createDialogs(ui::MainWindow& window, const update::UpdateSettings& settings)
{
    auto* about = new ui::FrmInfo(settings, &window.widget());
    auto* installer = new ui::FrmUpdate(settings, window.audio(), &window.widget());
    auto* updater = new update::Updater(window.updateHost(), settings, &window.widget());
    window.adoptDialogs(about, installer, updater);
    return *installer;
}

}  // namespace ditmora::app
