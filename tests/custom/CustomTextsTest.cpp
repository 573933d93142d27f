/*
 * Table-driven checks of four caption helpers. CustomSelectCaption and ItemSelectedCaption turn an
 * entry count into the page and view captions. PrelistenText trims blank and control characters
 * from both ends and reduces the lone entry "&&" to one ampersand. CheckBoxCaption doubles single
 * ampersands but leaves "&&" as it is. CaptionSource cuts an entry to a byte limit without
 * splitting a UTF-8 character.
 */
#include "custom/CustomTexts.h"

#include <gtest/gtest.h>

using namespace ditmora::custom;

namespace {

TEST(CustomTexts, CaptionsCountTheEntries)
{
    const struct {
        int entries;
        const char* page;
        const char* view;
    } cases[] = {
        {0, "Custom Select (Max 50 elements)", "Item selected 0"},
        {3, "Custom Select (Max 47 elements)", "Item selected 3"},
        {50, "Custom Select (Max 0 elements)", "Item selected 50"},
    };
    // The page caption counts down from 50, so 3 entries leave 47 and 50 leave 0.
    for (const auto& c : cases) {
        EXPECT_EQ(CustomSelectCaption(c.entries), c.page);
        EXPECT_EQ(ItemSelectedCaption(c.entries), c.view);
    }
}

TEST(CustomTexts, PrelistenSoundsTheTrimmedTextAndOneAmpersand)
{
    const struct {
        const char* entry;
        const char* sounded;
    } cases[] = {
        {"QRL", "QRL"},
        {"&&", "&"},
        {"&", "&"},
        {"  &&\t", "&"},
        {"\r\nLONG WIRE \x7f", "LONG WIRE"},  // the inner blank stays
        {" \x01 ", ""},
        {"", ""},
        {"R&&B", "R&&B"},  // only the ampersand entry itself is undoubled
    };
    // Quoting the entry in the failure message makes blank or control-only inputs visible.
    for (const auto& c : cases)
        EXPECT_EQ(PrelistenText(c.entry), c.sounded) << '"' << c.entry << '"';
}

TEST(CustomTexts, CheckBoxCaptionsShowEveryAmpersandOnce)
{
    const struct {
        const char* entry;
        const char* caption;
    } cases[] = {
        {"K", "K"},
        {"QRL", "QRL"},
        {"&&", "&&"},  // the ampersand entry as its page lists it
        {"&", "&&"},   // the same entry once it has been played
        {"R&B", "R&&B"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckBoxCaption(c.entry), c.caption) << '"' << c.entry << '"';
}

TEST(CustomTexts, ACaptionsSourceIsCutBetweenCharacters)
{
    const struct {
        const char* entry;
        std::size_t maxBytes;
        const char* source;
    } cases[] = {
        {"QRL", 4, "QRL"},
        {"QRL?", 4, "QRL?"},
        {"QRL?X", 4, "QRL?"},
        {"AB\xC3\xA9", 3, "AB"},                // not inside the two bytes of e-acute
        {"A\xF0\x9F\x98\x80Z", 4, "A"},       // nor inside a four-byte character
        {"A\xF0\x9F\x98\x80Z", 5, "A\xF0\x9F\x98\x80"},
    };
    // In "A" plus a four-byte emoji, the emoji takes bytes 2 to 5, so a 4-byte limit keeps only
    // "A" and a 5-byte limit keeps it whole.
    for (const auto& c : cases)
        EXPECT_EQ(CaptionSource(c.entry, c.maxBytes), c.source) << '"' << c.entry << "\" " << c.maxBytes;
}

}  // namespace
