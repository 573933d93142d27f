/*
 * Checks the fixed vocabulary that the custom manager shows: for each page index, PageCaption,
 * PageHasHints and PageItems. One parameterised test covers all nine pages, and others pin the
 * characters page, chosen meanings and indexes out of range.
 */
#include "custom/CustomPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace ditmora::custom;

namespace {

struct PageCase {
    int index;
    const char* caption;
    std::size_t count;
    const char* first;
    const char* last;
    bool hints;
};

// gtest calls this overload to print a parameter, so failure messages name the page by caption.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.caption;
}

class PageTest : public ::testing::TestWithParam<PageCase> {};

// Each page's caption, size and ends; the abbreviation pages must join up with no
// entry left out or shown twice, which the first and last texts pin down.
TEST_P(PageTest, HoldsItsRangeOfTheVocabulary)
{
    const PageCase& c = GetParam();
    EXPECT_EQ(PageCaption(c.index), c.caption);
    EXPECT_EQ(PageHasHints(c.index), c.hints);
    const auto items = PageItems(c.index);
    ASSERT_EQ(items.size(), c.count);
    EXPECT_EQ(items.front().text, c.first);
    EXPECT_EQ(items.back().text, c.last);
    std::set<std::string> texts;
    for (const PageItem& item : items) {
        // insert fails on a repeat, so any text listed twice on a page is reported.
        EXPECT_TRUE(texts.insert(item.text).second) << "twice on the page: " << item.text;
        if (!c.hints)
            EXPECT_EQ(item.meaning, "") << item.text;
    }
}

// The six abbreviation pages chain alphabetically, each starting just after the previous one's
// last entry. The generator names each case "Page" plus its index.
INSTANTIATE_TEST_SUITE_P(Pages, PageTest,
    ::testing::Values(
        PageCase{0, "Characters", 53, "!", "Z", false},
        PageCase{1, "Q Code", 35, "QRA", "QTR", true},
        PageCase{2, "Abv AA-CS", 55, "AA", "CS", true},
        PageCase{3, "Abv CU-GV", 55, "CU", "GV", true},
        PageCase{4, "Abv GVG-MSG", 55, "GVG", "MSG", true},
        PageCase{5, "Abv MULT-SASE", 55, "MULT", "SASE", true},
        PageCase{6, "Abv SED-VY", 55, "SED", "VY", true},
        PageCase{7, "Abv W-?", 42, "W", "?", true},
        PageCase{8, "Conjugations", 42, "THE", "ZIONE", false}),
    [](const auto& info) { return "Page" + std::to_string(info.param.index); });

TEST(CustomPages, CharactersAreTheCodedSignsDigitsAndLettersWithTheAmpersandDoubled)
{
    std::string shown;
    for (const PageItem& item : PageItems(0))
        shown += item.text == "&&" ? "&" : item.text;
    EXPECT_EQ(shown, "!\"$&'()+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(PageItems(0)[3].text, "&&");
}

TEST(CustomPages, EachItemCarriesItsOwnMeaning)
{
    const struct {
        int page;
        const char* text;
        const char* meaning;
    } cases[] = {
        {1, "QRL", "Frequency Busy"},
        {2, "ABT", "About"},
        {4, "GVG", "Giving"},
        {6, "VY", "Very"},
    };
    for (const auto& c : cases) {
        const auto items = PageItems(c.page);
        // A text is looked up by value rather than position, so reordering a page does not break
        // these checks.
        const auto it = std::find_if(items.begin(), items.end(), [&](const PageItem& i) { return i.text == c.text; });
        ASSERT_NE(it, items.end()) << c.text;
        EXPECT_EQ(it->meaning, c.meaning);
    }
    for (const PageItem& item : PageItems(1))
        EXPECT_FALSE(item.meaning.empty()) << item.text;
}

TEST(CustomPages, AnIndexOutsideThePagesGivesAnEmptyPage)
{
    // Both ends are probed, -1 and kPageCount, as well as an index far beyond them.
    for (int k : {-1, kPageCount, 100}) {
        EXPECT_TRUE(PageItems(k).empty()) << k;
        EXPECT_EQ(PageCaption(k), "") << k;
        EXPECT_FALSE(PageHasHints(k)) << k;
    }
}

}  // namespace
