#include "player/SpokenSentence.h"

#include <gtest/gtest.h>

using namespace ditmora::player;

namespace {

TEST(SpokenSentence, NamesOfThePlayableBytesEachFollowedByASpace)
{
    struct Case {
        QByteArray upper;
        QString sentence;
    };
    const Case cases[] = {
        {"SOS", "sierra oscar sierra "},
        {"A B", "alpha bravo "},          // the word space adds nothing
        {"#", "hashtag "},                 // no Morse code, still named
        {"<", " "},                        // no name: just its space
        {"<>", "  "},
        {"?!", "Question mark exlamation mark "},
        {"", ""},
        {"   ", ""},
        {"\xC3\x84", ""},                  // bytes of a multi-byte character
        {"a", ""},                         // the player upper-cases first
        {"[Z]", "zulu "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper.toStdString());
        EXPECT_EQ(namesSentence(c.upper), c.sentence);
    }
}

TEST(SpokenSentence, CharacterNamesOnlyForThePlayableCodes)
{
    EXPECT_EQ(characterName('A'), "alpha");
    EXPECT_EQ(characterName(','), "comma");
    EXPECT_EQ(characterName('0'), "0");
    for (int ch : {0, 32, 91, 97, 200})
        EXPECT_TRUE(characterName(ch).isEmpty()) << ch;
}

}  // namespace
