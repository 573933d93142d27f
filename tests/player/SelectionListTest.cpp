#include "player/SelectionList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ditmora::player;
using AddResult = SelectionList::AddResult;

namespace {

std::vector<std::string> textsOf(const SelectionList& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.size(); ++i)
        texts.push_back(list.at(i).text);
    return texts;
}

class ThreeEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(list.add("QRL", "Are you busy?"), AddResult::Added);
        ASSERT_EQ(list.add("K", ""), AddResult::Added);
        ASSERT_EQ(list.add("ABT", "About"), AddResult::Added);
    }
    SelectionList list;
};

TEST_F(ThreeEntries, KeepsPickOrderAndFindsTexts)
{
    EXPECT_EQ(textsOf(list), (std::vector<std::string>{"QRL", "K", "ABT"}));
    EXPECT_EQ(list.indexOf("ABT"), 2);
    EXPECT_EQ(list.indexOf("abt"), -1);
    EXPECT_EQ(list.indexOf("X"), -1);
}

TEST_F(ThreeEntries, RemovingTheMiddleKeepsOrderAndMeanings)
{
    list.removeAt(1);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).text, "QRL");
    EXPECT_EQ(list.at(0).meaning, "Are you busy?");
    EXPECT_EQ(list.at(1).text, "ABT");
    EXPECT_EQ(list.at(1).meaning, "About");
}

TEST_F(ThreeEntries, RemovingAnEntryWithMeaningLeavesTheEmptyOneEmpty)
{
    list.removeAt(0);
    EXPECT_EQ(list.at(0).text, "K");
    EXPECT_EQ(list.at(0).meaning, "");
    EXPECT_EQ(list.at(1).meaning, "About");
}

TEST_F(ThreeEntries, RemovingOutOfRangeChangesNothing)
{
    list.removeAt(list.indexOf("absent"));
    list.removeAt(3);
    EXPECT_EQ(textsOf(list), (std::vector<std::string>{"QRL", "K", "ABT"}));
}

TEST_F(ThreeEntries, DuplicateIsRefusedAndKeepsTheFirstMeaning)
{
    EXPECT_EQ(list.add("QRL", "other"), AddResult::Duplicate);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).meaning, "Are you busy?");
}

TEST_F(ThreeEntries, ClearEmptiesAndAllowsAddingAgain)
{
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.add("QRL", "Are you busy?"), AddResult::Added);
}

TEST(SelectionListTest, HoldsAtMostFiftyEntries)
{
    SelectionList list;
    for (int i = 0; i < SelectionList::kMaxEntries; ++i)
        ASSERT_EQ(list.add("W" + std::to_string(i), "m" + std::to_string(i)), AddResult::Added);
    const std::vector<std::string> before = textsOf(list);

    EXPECT_EQ(list.add("NEW", "x"), AddResult::Full);
    // A full list says so even for a text it already holds.
    EXPECT_EQ(list.add("W0", "x"), AddResult::Full);
    EXPECT_EQ(list.size(), SelectionList::kMaxEntries);
    EXPECT_EQ(textsOf(list), before);
    EXPECT_EQ(list.indexOf("NEW"), -1);

    list.removeAt(10);
    EXPECT_EQ(list.add("NEW", "x"), AddResult::Added);
    EXPECT_EQ(list.indexOf("NEW"), SelectionList::kMaxEntries - 1);
}

TEST(SelectionListTest, ItemKindsAndTheirCharacters)
{
    const struct {
        const char* text;
        bool character;
        char ch;
    } cases[] = {
        {"A", true, 'A'},
        {"&&", true, '&'},
        {"&", true, '&'},
        {"?", true, '?'},
        {"QRL", false, 'Q'},
        {"&&&", false, '&'},
        {"R&", false, 'R'},
        {"", false, '\0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectionList::isCharacterItem(c.text), c.character) << '"' << c.text << '"';
        if (c.character) {
            EXPECT_EQ(SelectionList::characterOf(c.text), c.ch) << '"' << c.text << '"';
        }
    }
}

TEST(SelectionListTest, AmpersandRewrittenOnFirstPlayKeepsItsPlaceAndMeaning)
{
    SelectionList list;
    list.add("E", "");
    list.add("&&", "");
    list.add("QTH", "My location is");

    const int i = list.indexOf("&&");
    ASSERT_EQ(i, 1);
    ASSERT_TRUE(SelectionList::isCharacterItem(list.at(i).text));
    EXPECT_TRUE(list.setText(i, "&"));
    EXPECT_EQ(textsOf(list), (std::vector<std::string>{"E", "&", "QTH"}));
    EXPECT_EQ(list.at(2).meaning, "My location is");
    // From then on an ordinary one-character item.
    EXPECT_TRUE(SelectionList::isCharacterItem(list.at(i).text));
    EXPECT_EQ(SelectionList::characterOf(list.at(i).text), '&');
    // Still the entry that the page's "&&" item names.
    EXPECT_EQ(list.indexOf("&&"), i);
    EXPECT_EQ(list.indexOf("&"), i);
}

TEST(SelectionListTest, BothFormsOfTheAmpersandAreOneEntry)
{
    for (const auto& [first, second] : {std::pair{"&", "&&"}, std::pair{"&&", "&"}}) {
        SelectionList list;
        ASSERT_EQ(list.add(first, ""), AddResult::Added);
        EXPECT_EQ(list.add(second, ""), AddResult::Duplicate) << first << " then " << second;
        EXPECT_EQ(textsOf(list), (std::vector<std::string>{first}));
        list.removeAt(list.indexOf(second));
        EXPECT_TRUE(list.empty()) << "removing " << second << " after adding " << first;
    }
    // Only the whole text counts: words holding an ampersand are entries of their own.
    EXPECT_FALSE(SelectionList::sameEntry("&&&", "&"));
    EXPECT_FALSE(SelectionList::sameEntry("R&", "&&"));
    EXPECT_FALSE(SelectionList::sameEntry("", "&"));
}

TEST(SelectionListTest, SetTextNeverMakesADuplicate)
{
    SelectionList list;
    list.add("&", "");
    list.add("K", "");
    EXPECT_FALSE(list.setText(1, "&&"));  // the ampersand is entry 0 already
    EXPECT_FALSE(list.setText(0, "K"));
    EXPECT_EQ(textsOf(list), (std::vector<std::string>{"&", "K"}));
    EXPECT_TRUE(list.setText(0, "&&"));  // its own entry is no clash
    EXPECT_TRUE(list.setText(1, "K"));
    EXPECT_FALSE(list.setText(2, "X"));
    EXPECT_FALSE(list.setText(-1, "X"));
}

}  // namespace
