#pragma once

#include <string>
#include <vector>

namespace ditmora::player {

struct SelectionEntry {
    std::string text;     // as its page lists it; the ampersand is held as "&&"
    std::string meaning;  // empty for characters and conjugations
};

// The user's custom selection: entries in the order they were picked, at most
// kMaxEntries, no text twice.
class SelectionList {
public:
    static constexpr int kMaxEntries = 50;

    int size() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const SelectionEntry& at(int i) const;
    const std::vector<SelectionEntry>& entries() const { return entries_; }

    // Position of the entry with this text, or -1. The ampersand's two forms,
    // "&&" as its page lists it and "&" once it has been played, are one entry.
    int indexOf(const std::string& text) const;

    enum class AddResult { Added, Duplicate, Full };
    // Appends an entry. A full list refuses before the text is even looked at.
    AddResult add(const std::string& text, const std::string& meaning);

    // Removes entry i; an index out of range (such as indexOf's -1) does nothing.
    void removeAt(int i);
    void clear() { entries_.clear(); }

    // Replaces the text of entry i, keeping its meaning. Used to turn "&&" into
    // "&" when the entry is first played. Refused (false) when i is out of range
    // or another entry already holds the text, so texts stay unique.
    bool setText(int i, const std::string& text);

    // Whether two texts name the same entry: equal, or both forms of the ampersand.
    static bool sameEntry(const std::string& a, const std::string& b);

    // A one-character entry or the ampersand "&&" is played as a character;
    // anything else as a word.
    static bool isCharacterItem(const std::string& text);
    // The character of a character item: '&' for "&&", else its first byte
    // ('\0' for an empty text).
    static char characterOf(const std::string& text);

private:
    bool inRange(int i) const { return i >= 0 && i < size(); }

    std::vector<SelectionEntry> entries_;
};

}  // namespace ditmora::player
