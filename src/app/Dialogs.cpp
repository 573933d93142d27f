#include "app/Dialogs.h"

#include "ui/FormMain.h"
#include "ui/FrmInfo.h"
#include "update/Updater.h"

namespace ditmora::app {

void createDialogs(ui::FormMain& form, const update::UpdateSettings& settings)
{
    form.frmInfo = new ui::FrmInfo(settings, &form);
    form.updater = new update::Updater(form, settings);
}

}  // namespace ditmora::app
