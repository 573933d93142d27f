/*
 * Checks the built-in Koch orders, the parsing of a typed own order, and the seeded GroupGenerator
 * that draws practice groups. Lesson n of an order holds its first n+1 characters, so lessonCount
 * is one less than the character count. The generator is built from a lesson's characters, its new
 * characters, a group length and a seed. weightBy rescales its draw, and sessionText turns its
 * groups into text whose keyed time covers a session length.
 */
#include "course/GroupGenerator.h"
#include "course/KochOrder.h"

#include <gtest/gtest.h>

#include <map>

using namespace ditmora::course;

TEST(KochOrder, BuiltInOrdersAndTheirFirstLessons)
{
    const KochOrder lcwo = builtInOrder(OrderKind::Lcwo);
    EXPECT_EQ(lcwo.characters.size(), 41u);
    EXPECT_EQ(lcwo.lessonCount(), 40);
    // Lesson 1 brings in the first two characters at once, so its new characters are its whole
    // set; each later lesson adds one.
    EXPECT_EQ(lcwo.lessonCharacters(1), "KM");
    EXPECT_EQ(lcwo.newCharacters(1), "KM");
    EXPECT_EQ(lcwo.lessonCharacters(2), "KMU");
    EXPECT_EQ(lcwo.newCharacters(2), "U");
    EXPECT_EQ(lcwo.newCharacters(40), "X");
    // With 41 characters there are 40 lessons, so 99 is held to lesson 40 and -3 to lesson 1.
    EXPECT_EQ(lcwo.lessonCharacters(99), lcwo.characters) << "held to the last lesson";
    EXPECT_EQ(lcwo.lessonCharacters(-3), "KM");

    const KochOrder second = builtInOrder(OrderKind::Second);
    EXPECT_EQ(second.characters.size(), 40u);
    EXPECT_EQ(second.lessonCount(), 39);
    EXPECT_EQ(second.lessonCharacters(3), "KMRS");

    // Both are valid own orders too: every character once, every one coded.
    for (const auto& order : {lcwo, second})
        EXPECT_EQ(parseOwnOrder(order.characters).error, "") << order.characters;
}

TEST(KochOrder, OwnOrderIsCheckedWithAClearMessage)
{
    struct Case {
        const char* typed;
        const char* taken;      // when accepted
        const char* mentions;   // in the message when refused
    };
    // Lowercase is taken as uppercase and spaces are dropped, so "k m r s" becomes "KMRS". For the
    // input ending in bytes outside ASCII, only "no" is pinned in the message.
    for (const Case c : {Case{"k m r s", "KMRS", nullptr}, Case{"AB/?", "AB/?", nullptr},
                         Case{"", nullptr, "empty"}, Case{"   ", nullptr, "empty"},
                         Case{"K", nullptr, "at least two"}, Case{"KMK", nullptr, "\"K\" appears more than once"},
                         Case{"KM#", nullptr, "\"#\" has no Morse code"}, Case{"KM\xc3\xa9", nullptr, "no"},
                         Case{"KM[", nullptr, "\"[\" has no Morse code"}}) {
        SCOPED_TRACE(c.typed);
        const ParsedOrder parsed = parseOwnOrder(c.typed);
        if (c.taken) {
            EXPECT_EQ(parsed.error, "");
            EXPECT_EQ(parsed.order.characters, c.taken);
        } else {
            EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
            // A refused order keeps no characters, so a caller cannot end up using part of it.
            EXPECT_TRUE(parsed.order.characters.empty());
        }
    }
    // orderFor falls back to the LCWO order when the own text is refused, and otherwise uses the
    // parsed, uppercased text.
    EXPECT_EQ(orderFor(OrderKind::Own, "KM#").characters, lcwoOrder()) << "an unusable own order is not taken";
    EXPECT_EQ(orderFor(OrderKind::Own, "ab").characters, "AB");
}

TEST(GroupGenerator, SameSeedSameGroupsAndTheNewCharacterTwiceAsOften)
{
    const KochOrder lcwo = builtInOrder(OrderKind::Lcwo);
    // Both generators share characters and seed, and each group drawn from one is compared with
    // the other's at once.
    GroupGenerator a(lcwo.lessonCharacters(4), lcwo.newCharacters(4), {5}, 42);
    GroupGenerator b(lcwo.lessonCharacters(4), lcwo.newCharacters(4), {5}, 42);
    std::map<char, int> counts;
    for (int i = 0; i < 4000; ++i) {
        const std::string g = a.nextGroup();
        ASSERT_EQ(g, b.nextGroup());
        ASSERT_EQ(g.size(), 5u);
        for (const char ch : g)
            ++counts[ch];
    }
    ASSERT_EQ(counts.size(), 5u);  // K M U R E
    // 20000 draws, weights 1 1 1 1 2: E expected 6667, each other 3333.
    EXPECT_NEAR(counts['E'], 6667, 300);
    for (const char ch : std::string("KMUR"))
        EXPECT_NEAR(counts[ch], 3333, 250) << ch;

    // Lesson 1 draws both characters alike.
    GroupGenerator first(lcwo.lessonCharacters(1), lcwo.newCharacters(1), {5}, 7);
    int k = 0;
    for (int i = 0; i < 2000; ++i)
        for (const char ch : first.nextGroup())
            k += ch == 'K';
    // 2000 groups of 5 make 10000 draws; K and M are both new and weighted alike, so K expects
    // half of them.
    EXPECT_NEAR(k, 5000, 250);
}

TEST(GroupGenerator, WeakCharactersFirstMultipliesTheWeightsAndStaysSeeded)
{
    const KochOrder lcwo = builtInOrder(OrderKind::Lcwo);
    // K M U R, E new (weight 2); R is missed a lot (factor 3), the rest not.
    const auto factor = [](char ch) { return ch == 'R' ? 3.0 : 1.0; };
    GroupGenerator a(lcwo.lessonCharacters(4), lcwo.newCharacters(4), {5}, 9);
    GroupGenerator b(lcwo.lessonCharacters(4), lcwo.newCharacters(4), {5}, 9);
    // The factor is applied to both generators to keep them in step, and it multiplies the
    // existing weights, so E keeps its doubling.
    a.weightBy(factor);
    b.weightBy(factor);
    std::map<char, int> counts;
    for (int i = 0; i < 4000; ++i) {
        const std::string g = a.nextGroup();
        ASSERT_EQ(g, b.nextGroup());
        for (const char ch : g)
            ++counts[ch];
    }
    // Weights K 1, M 1, U 1, R 3, E 2 of 8: R 7500, E 5000, the others 2500 each.
    EXPECT_NEAR(counts['R'], 7500, 350);
    EXPECT_NEAR(counts['E'], 5000, 300);
    for (const char ch : std::string("KMU"))
        EXPECT_NEAR(counts[ch], 2500, 250) << ch;

    // A factor that leaves nothing to draw falls back to the plain draw.
    GroupGenerator none("KM", "M", {5}, 1);
    none.weightBy([](char) { return 0.0; });
    // Even with every weight zeroed, a full group of the requested length comes back.
    EXPECT_EQ(none.nextGroup().size(), 5u);
}

TEST(GroupGenerator, GroupLengthsFixedAndRandom)
{
    struct Case {
        int fixed;
        std::size_t min, max;
    };
    // Length 0 asks for random lengths, which span 2 to 7 over 500 groups; 25 is held to 10 and -4
    // to 1.
    for (const Case c : {Case{1, 1, 1}, Case{10, 10, 10}, Case{0, 2, 7}, Case{25, 10, 10}, Case{-4, 1, 1}}) {
        GroupGenerator g("KMU", "U", {c.fixed}, 3);
        std::size_t lo = 99, hi = 0;
        for (int i = 0; i < 500; ++i) {
            const std::size_t n = g.nextGroup().size();
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
        EXPECT_EQ(lo, c.min) << c.fixed;
        EXPECT_EQ(hi, c.max) << c.fixed;
    }
}

TEST(GroupGenerator, SessionTextLastsTheSessionLength)
{
    const ditmora::morse::StandardSpeed speed{20, 10, ditmora::morse::Spacing::Farnsworth};
    for (const double seconds : {30.0, 120.0, 600.0}) {
        GroupGenerator g("KMURES", "S", {0}, 11);
        const std::string text = sessionText(g, speed, seconds);
        // The keyed time at 20 wpm characters and 10 wpm effective, with Farnsworth spacing, must
        // reach the session length less 2 seconds.
        const double lasts = keyedSeconds(text, speed);
        EXPECT_GE(lasts, seconds - 2.0) << seconds;
        EXPECT_LE(lasts, seconds + 6.0) << "at most one group more than asked";
        EXPECT_EQ(text.find("  "), std::string::npos);
    }
    // With no characters to draw from, the text is empty whatever the length asked.
    GroupGenerator empty("", "", {5}, 1);
    EXPECT_EQ(sessionText(empty, speed, 60), "");
}
