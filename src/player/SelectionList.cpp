#include "player/SelectionList.h"

namespace ditmora::player {

namespace {

const std::string kDoubledAmpersand = "&&";

bool isAmpersand(const std::string& text)
{
    return text == "&" || text == kDoubledAmpersand;
}

}  // namespace

const SelectionEntry& SelectionList::at(int i) const
{
    return entries_.at(static_cast<std::size_t>(i));
}

int SelectionList::indexOf(const std::string& text) const
{
    for (int i = 0; i < size(); ++i)
        if (sameEntry(entries_[static_cast<std::size_t>(i)].text, text))
            return i;
    return -1;
}

SelectionList::AddResult SelectionList::add(const std::string& text, const std::string& meaning)
{
    if (size() >= kMaxEntries)
        return AddResult::Full;
    if (indexOf(text) >= 0)
        return AddResult::Duplicate;
    entries_.push_back({text, meaning});
    return AddResult::Added;
}

void SelectionList::removeAt(int i)
{
    if (inRange(i))
        entries_.erase(entries_.begin() + i);
}

bool SelectionList::setText(int i, const std::string& text)
{
    if (!inRange(i))
        return false;
    const int other = indexOf(text);
    if (other >= 0 && other != i)
        return false;
    entries_[static_cast<std::size_t>(i)].text = text;
    return true;
}

bool SelectionList::sameEntry(const std::string& a, const std::string& b)
{
    return a == b || (isAmpersand(a) && isAmpersand(b));
}

bool SelectionList::isCharacterItem(const std::string& text)
{
    return text.size() == 1 || text == kDoubledAmpersand;
}

char SelectionList::characterOf(const std::string& text)
{
    if (text == kDoubledAmpersand)
        return '&';
    return text.empty() ? '\0' : text[0];
}

}  // namespace ditmora::player
