#include "player/SetShared.h"

#include "player/Vocabulary.h"
#include "ui/FormMain.h"

#include <QCheckBox>

namespace ditmora::player {

QString spokenNameCaps(int code)
{
    const std::string_view name = spokenName(code);
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toUpper();
}

bool confuseChecked(const ui::FormMain& form)
{
    return form.ChkConfused->isChecked();
}

}  // namespace ditmora::player
