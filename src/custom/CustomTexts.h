#pragma once

#include <string>

namespace ditmora::custom {

// The texts the custom manager derives from the number of entries and from an
// entry's text.

// Caption of the page: how many more entries may be picked.
// 3 entries -> "Custom Select (Max 47 elements)".
std::string CustomSelectCaption(int entries);

// Caption of the view of the picked entries: "Item selected 3".
std::string ItemSelectedCaption(int entries);

// What "Prelisten" sounds for an entry: the text without leading and trailing
// blanks and control characters; the ampersand entry "&&" as one "&".
std::string PrelistenText(const std::string& entry);

// The check box caption that shows an entry's text: a check box takes a single
// "&" as a shortcut marker, so every ampersand is shown doubled. The entry "&&"
// already is the shown form of one ampersand and stays as it is.
std::string CheckBoxCaption(const std::string& entry);

// The start of an entry's text, at most maxBytes long and never cut inside a
// UTF-8 character: all of it that a caption cut short can show. An entry of a
// hand-edited settings file may be megabytes long; converting all of it into a
// caption that shows a few dozen characters would hold up the window.
std::string CaptionSource(const std::string& entry, std::size_t maxBytes);

}  // namespace ditmora::custom
