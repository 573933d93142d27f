#include "app/Dialogs.h"

#include "ui/FormMain.h"
#include "ui/FrmInfo.h"
#include "ui/FrmUpdate.h"
#include "update/Updater.h"

namespace ditmora::app {

void createDialogs(ui::FormMain& form, const update::UpdateSettings& settings)
{
    form.frmInfo = new ui::FrmInfo(settings, &form);
    form.frmUpdate = new ui::FrmUpdate(settings, form.audio(), &form);
    form.updater = new update::Updater(form, settings, &form);
}

}  // namespace ditmora::app
