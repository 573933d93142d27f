#include "custom/CustomTexts.h"

#include "player/SelectionList.h"

namespace ditmora::custom {

namespace {

bool blankOrControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 32 || byte == 127;
}

}  // namespace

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
    std::size_t first = 0;
    std::size_t last = entry.size();
    while (first < last && blankOrControl(entry[first]))
        ++first;
    while (last > first && blankOrControl(entry[last - 1]))
        --last;
    std::string text = entry.substr(first, last - first);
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
