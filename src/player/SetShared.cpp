#include "player/SetShared.h"

#include "ui/FormMain.h"

#include <QCheckBox>

namespace ditmora::player {

bool confuseChecked(const ui::FormMain& form)
{
    return form.ChkConfused->isChecked();
}

}  // namespace ditmora::player
