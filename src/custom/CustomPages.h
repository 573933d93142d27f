#pragma once

#include <string>
#include <vector>

namespace ditmora::custom {

// The custom manager's pages: the vocabulary offered for picking, by category.

inline constexpr int kPageCount = 9;

struct PageItem {
    std::string text;     // the entry text; the ampersand is "&&"
    std::string meaning;  // shown as the item's hint; empty on pages without hints
};

// Caption of page k in the category box ("Characters", "Q Code", ...); empty
// outside 0..kPageCount-1.
std::string PageCaption(int k);

// Whether the items of page k carry their meaning as a hint (the Q code and
// abbreviation pages).
bool PageHasHints(int k);

// The items of page k in the order they are shown; none outside 0..kPageCount-1.
std::vector<PageItem> PageItems(int k);

}  // namespace ditmora::custom
