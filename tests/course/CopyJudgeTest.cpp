#include "course/CopyJudge.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace ditmora::course;

namespace {

// V copied, - missed, x mistaken: one letter per sent character.
std::string verdicts(const Judgement& j)
{
    std::string out;
    for (const SentCharacter& c : j.characters)
        out += c.verdict == Verdict::Copied ? 'V' : c.verdict == Verdict::Missed ? '-' : 'x';
    return out;
}

}  // namespace

TEST(CopyJudge, AlignmentTable)
{
    struct Case {
        const char32_t* sent;
        const char32_t* copy;
        const char* verdicts;
        std::size_t extra;
        double accuracy;
    };
    const Case cases[] = {
        {U"KMKMM KKMMK", U"KMKMM KKMMK", "VVVVVVVVVV", 0, 100.0},   // perfect
        {U"KMKMM KKMMK", U"kmkmm kkmmk", "VVVVVVVVVV", 0, 100.0},   // any case
        {U"KMURE SNAPT", U"KMUE SNAPT", "VVV-VVVVVV", 0, 90.0},      // one missed, the rest still copied
        {U"KMURE SNAPT", U"KMURXE SNAPT", "VVVVVVVVVV", 1, 10 * 100.0 / 11},  // one extra
        {U"KMURE SNAPT", U"KMURE SNXPT", "VVVVVVVxVV", 0, 90.0},    // one wrong
        {U"KMRSU", U"KMSRU", "VVxxV", 0, 60.0},                      // a swapped pair: two mistakes
        {U"KMRSU", U"QQQQQ", "xxxxx", 0, 0.0},                       // everything wrong
        {U"KMRSU", U"", "-----", 0, 0.0},                            // an empty copy
        {U"KMRSU", U"   ", "-----", 0, 0.0},                         // only spaces
        {U"KM", U"KMKMKM", "VV", 4, 100.0 / 3},                      // longer than the text
        {U"", U"", "", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << verdicts(judgeCopy(c.sent, c.copy)));
        const Judgement j = judgeCopy(c.sent, c.copy);
        EXPECT_EQ(verdicts(j), c.verdicts);
        EXPECT_EQ(j.extra, c.extra);
        EXPECT_NEAR(j.accuracy, c.accuracy, 1e-9);
    }
    // What was typed instead is kept; the display keeps the group break.
    const Judgement j = judgeCopy(U"KM RS", U"KMRX");
    EXPECT_EQ(j.characters[3].typed, U'X');
    std::u32string sentRow, typedRow;
    for (const AlignedColumn& col : j.columns) {
        sentRow += col.sent ? col.sent : U'_';
        typedRow += col.typed ? col.typed : U'_';
    }
    EXPECT_EQ(sentRow, U"KM RS");
    EXPECT_EQ(typedRow, U"KM RX");
}

TEST(CopyJudge, AnyPasteIsJudgedAtOnce)
{
    std::u32string sent;
    for (int i = 0; i < 3000; ++i)
        sent += (i % 6 == 5) ? U' ' : U"KMRSUAPTL"[i % 9];
    std::u32string paste(2'000'000, U'\u00e9');
    for (std::size_t i = 0; i < paste.size(); i += 7)
        paste[i] = U'\0';  // NULs and non-Morse letters alike
    const auto started = std::chrono::steady_clock::now();
    const Judgement j = judgeCopy(sent, paste);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(j.characters.size(), 2500u);
    EXPECT_EQ(j.copied, 0u);
    EXPECT_EQ(j.characters.size() + j.extra, 2500u + paste.size() - 2500u) << "every typed character is accounted for";
    // Generous: the point is that it finishes, not how fast.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(took).count(), 20);
}

TEST(CopyJudge, MostMissedCountsMissesAndMistakes)
{
    const Judgement j = judgeCopy(U"KMUKMUKMU", U"KXUK UKMQ");
    const auto trouble = mostMissed(j, 5);
    ASSERT_EQ(trouble.size(), 2u);
    EXPECT_EQ(trouble[0].character, U'M');
    EXPECT_EQ(trouble[0].misses, 2);
    EXPECT_EQ(trouble[0].sent, 3);
    EXPECT_EQ(trouble[1].character, U'U');
    EXPECT_EQ(trouble[1].misses, 1);
}
