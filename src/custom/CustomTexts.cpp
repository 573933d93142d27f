/*
 * Derives what the custom manager shows for its entries: the captions, the prelisten text and
 * shortened texts. Counts come from the selection list, and the translated captions use the
 * context "CustomTexts".
 */
#include "custom/CustomTexts.h"

#include "player/SelectionList.h"
#include "player/TextRules.h"

#include <QCoreApplication>

namespace ditmora::custom {

std::string CustomSelectCaption(int entries)
{
    return QCoreApplication::translate("CustomTexts", "Custom Select (Max %1 elements)")
        .arg(player::SelectionList::kMaxEntries - entries)
        .toStdString();
}

std::string ItemSelectedCaption(int entries)
{
    return QCoreApplication::translate("CustomTexts", "Item selected %1").arg(entries).toStdString();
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
    // Doubles each ampersand, so "R&R" becomes "R&&R" and shows as typed.
    for (char c : entry) {
        caption += c;
        if (c == '&')
            caption += '&';
    }
    return caption;
}

}  // namespace ditmora::custom

namespace ditmora::custom {

std::string CaptionSource(const std::string& entry, std::size_t maxBytes)
{
    if (entry.size() <= maxBytes)
        return entry;
    std::size_t cut = maxBytes;
    // Back to the first byte of the character the cut falls in (10xxxxxx bytes
    // continue a character).
    while (cut > 0 && (static_cast<unsigned char>(entry[cut]) & 0xC0) == 0x80)
        --cut;
    return entry.substr(0, cut);
}

}  // namespace ditmora::custom
