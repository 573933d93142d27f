#include "custom/CustomTexts.h"

#include "player/SelectionList.h"
#include "player/TextRules.h"

namespace ditmora::custom {

std::string CustomSelectCaption(int entries)
{
    return "Custom Select (Max " + std::to_string(player::SelectionList::kMaxEntries - entries) + " elements)";
}

std::string ItemSelectedCaption(int entries)
{
    return "Item selected " + std::to_string(entries);
}

std::string PrelistenText(const std::string& entry)
{
    const std::string text(player::TrimBlanksAndControls(entry));
    return text == "&&" ? "&" : text;
}

std::string CheckBoxCaption(const std::string& entry)
{
    if (player::SelectionList::sameEntry(entry, "&&"))
        return "&&";
    std::string caption;
    for (char c : entry) {
        caption += c;
        if (c == '&')
            caption += '&';
    }
    return caption;
}

}  // namespace ditmora::custom
