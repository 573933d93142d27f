/*
 * Offers the custom manager's vocabulary as nine pages in a fixed table, each with a caption, a
 * source table and a range of indexes into it. PageItems turns a page into items: the characters
 * that have a Morse code, or a slice of the Q code, abbreviation or conjugation table. The Q code
 * and abbreviation items carry their meanings, translated. Captions are marked for translation in
 * the table and translated on request under the context "CustomPages". Any page index outside the
 * table gives an empty caption, no hints and no items.
 */
#include "custom/CustomPages.h"

#include "morse/MorseTable.h"
#include "player/Vocabulary.h"

#include <QCoreApplication>

#include <array>
#include <cstddef>
#include <string_view>

namespace ditmora::custom {

namespace {

// A page of a vocabulary table: entries first..last (inclusive), with or without
// their meanings.
struct TableRange {
    std::string_view caption;
    enum class Source { Characters, Qcode, Abv, Conj } source;
    // Inclusive indexes. The Characters page ignores them, and tableItems stops at the table's end
    // if last runs past it.
    std::size_t first;
    std::size_t last;
};

using Source = TableRange::Source;

// The abbreviation table is split into pages of at most 55 entries, named after
// their first and last entries.
constexpr std::array<TableRange, kPageCount> kPages{{
    {QT_TRANSLATE_NOOP("CustomPages", "Characters"), Source::Characters, 0, 0},
    {QT_TRANSLATE_NOOP("CustomPages", "Q Code"), Source::Qcode, 0, 34},
    {QT_TRANSLATE_NOOP("CustomPages", "Abv AA-CS"), Source::Abv, 0, 54},
    {QT_TRANSLATE_NOOP("CustomPages", "Abv CU-GV"), Source::Abv, 55, 109},
    {QT_TRANSLATE_NOOP("CustomPages", "Abv GVG-MSG"), Source::Abv, 110, 164},
    {QT_TRANSLATE_NOOP("CustomPages", "Abv MULT-SASE"), Source::Abv, 165, 219},
    {QT_TRANSLATE_NOOP("CustomPages", "Abv SED-VY"), Source::Abv, 220, 274},
    {QT_TRANSLATE_NOOP("CustomPages", "Abv W-?"), Source::Abv, 275, 316},
    {QT_TRANSLATE_NOOP("CustomPages", "Conjugations"), Source::Conj, 0, 41},
}};

bool validPage(int k)
{
    return k >= 0 && k < kPageCount;
}

std::vector<PageItem> characterItems()
{
    std::vector<PageItem> items;
    // Walks every code from kFirstCode to kLastCode and keeps only those hasCode accepts, each as
    // a one-character text without a meaning.
    for (int code = morse::kFirstCode; code <= morse::kLastCode; ++code) {
        if (!morse::hasCode(code))
            continue;
        // Doubled, so that a check box caption shows one ampersand.
        items.push_back({code == '&' ? "&&" : std::string(1, char(code)), {}});
    }
    return items;
}

template <std::size_t N>
std::vector<PageItem> tableItems(const std::array<std::string_view, N>& texts,
                                 const std::array<std::string_view, N>* meanings, std::size_t first,
                                 std::size_t last)
{
    std::vector<PageItem> items;
    // The i < N test keeps a range that reaches past the table inside it. With meanings null (the
    // conjugations), every meaning is empty.
    for (std::size_t i = first; i <= last && i < N; ++i)
        items.push_back({std::string(texts[i]), meanings ? player::meaningInUserLanguage((*meanings)[i]) : std::string()});
    return items;
}

}  // namespace

std::string PageCaption(int k)
{
    // The caption is copied into a std::string because a string_view need not end in a null
    // character, and translate needs one.
    return validPage(k) ? QCoreApplication::translate("CustomPages", std::string(kPages[std::size_t(k)].caption).c_str())
                              .toStdString()
                        : std::string();
}

bool PageHasHints(int k)
{
    if (!validPage(k))
        return false;
    const Source source = kPages[std::size_t(k)].source;
    return source == Source::Qcode || source == Source::Abv;
}

std::vector<PageItem> PageItems(int k)
{
    if (!validPage(k))
        return {};
    const TableRange& page = kPages[std::size_t(k)];
    switch (page.source) {
    case Source::Characters:
        return characterItems();
    case Source::Qcode:
        return tableItems(player::QcodeTable, &player::QcodeMeaningTable, page.first, page.last);
    case Source::Abv:
        return tableItems(player::AbvTable, &player::AbvMeaningTable, page.first, page.last);
    case Source::Conj:
        // N is given here because a null meanings pointer leaves nothing to deduce it from.
        return tableItems<player::ConjTable.size()>(player::ConjTable, nullptr, page.first, page.last);
    }
    return {};
}

}  // namespace ditmora::custom
