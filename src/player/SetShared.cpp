#include "player/SetShared.h"

#include "player/SelectionList.h"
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

bool takeCustomItem(ui::FormMain& form, int i, CustomItem& item)
{
    SelectionList& list = *form.selection;
    if (i < 0 || i >= list.size())
        return false;
    const SelectionEntry entry = list.at(i);
    item.meaning = QString::fromStdString(entry.meaning);
    item.isCharacter = SelectionList::isCharacterItem(entry.text);
    if (!item.isCharacter) {
        item.text = QString::fromStdString(entry.text);
        return true;
    }
    item.character = SelectionList::characterOf(entry.text);
    // From its first play on, the ampersand is an ordinary one-character entry.
    if (entry.text == "&&")
        list.setText(i, "&");
    item.text = QString(QChar::fromLatin1(item.character));
    return true;
}

}  // namespace ditmora::player
