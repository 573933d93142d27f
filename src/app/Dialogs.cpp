#include "app/Dialogs.h"

#include "ui/FrmInfo.h"
#include "ui/MainWindow.h"
#include "update/Updater.h"

#include <memory>

namespace ditmora::app {

update::Updater& createDialogs(ui::MainWindow& window, const update::UpdateSettings& settings)
{
    auto* about = new ui::FrmInfo(settings, &window.widget());
    auto updater = std::make_unique<update::Updater>(window.updateHost(), settings);
    update::Updater& made = *updater;
    window.adoptDialogs(about, std::move(updater));
    return made;
}

}  // namespace ditmora::app
