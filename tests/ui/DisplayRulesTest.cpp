#include "ui/DisplayRules.h"

#include <gtest/gtest.h>

#include <string>

using namespace ditmora::ui;

TEST(DisplayFontSize, SizesForTheNormalAndTheFullScreenDisplay)
{
    struct Case { int height; int length; bool whole; int points; };
    const Case cases[] = {
        {260, 1, false, 156},   // 520-pixel window, 260-pixel panel
        {260, 5, true, 84},     // "PARIS" whole: 84.5, tie to even
        {519, 1, false, 311},   // full screen: 311.4
        {260, 1, true, 141},    // 140.83
        {260, 7, true, 70},     // 70.4
        {519, 5, true, 169},    // 168.675
        {100, 3, true, 41},     // 40.625
        {0, 4, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.length << " " << c.whole);
        EXPECT_EQ(DisplayFontSize(c.height, c.length, c.whole), c.points);
    }
}

TEST(DisplayFontSize, SingleCharacterSizeIgnoresTheTextLength)
{
    EXPECT_EQ(DisplayFontSize(260, 40, false), DisplayFontSize(260, 1, false));
}

TEST(DisplayFontSize, WholeTextTiesGoToTheEvenSize)
{
    // Five bytes: 65 * H / 200 ends in .5 whenever H is 20 (mod 40).
    EXPECT_EQ(DisplayFontSize(260, 5, true), 84);  // 84.5
    EXPECT_EQ(DisplayFontSize(180, 5, true), 58);  // 58.5
    EXPECT_EQ(DisplayFontSize(60, 5, true), 20);   // 19.5
}

TEST(SynestheticColors, TableRowsAndCharactersWithoutColour)
{
    struct Case { int code; ditmora::WinColor color; };
    const Case cases[] = {
        {'!', 0xFAEBD7}, {'$', 0x8A2BE2}, {'/', 0x00BBBB}, {'0', 0xB8860B}, {'9', 0xFF00FF},
        {'?', 0xFF9DCE}, {'@', 0xCD5C5C}, {'E', 0x7CFC00}, {'Q', 0x5A6729}, {'Z', 0xFA8072},
        {'#', 0x0000FF}, {'>', 0xFF8C00},  // kept though these have no Morse code
        {' ', 0}, {0, 0}, {'[', 0}, {'a', 0}, {-1, 0}, {255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SynestheticColor(c.code), c.color);
    }
    EXPECT_EQ(SynestheticColors.front(), 0xFAEBD7u);
    EXPECT_EQ(SynestheticColors.back(), 0xFA8072u);
}

// A caption's metrics growing with the point size as a font's do: a glyph
// `inkWidth` em wide whose ink reaches `inkDepth` em below the baseline (a Q's
// tail), in a line 1.2 em high with 0.9 em above the baseline.
static CaptionMetrics glyphAt(int points, double inkWidth, double inkDepth)
{
    const double em = points * 4.0 / 3.0;
    return {inkWidth * em, 1.2 * em, 0.9 * em, QRectF(0.05 * em, -0.75 * em, (inkWidth - 0.1) * em, (0.75 + inkDepth) * em)};
}

TEST(DisplayFontSize, TheCaptionShrinksOnlyUntilItsInkFitsTheDisplay)
{
    struct Case {
        const char* what;
        int points;
        QSizeF box;
        double inkWidth, inkDepth;
        int fitted;
    } cases[] = {
        {"room to spare", 156, {862, 235}, 0.7, 0.1, 156},
        {"the tail reaches below the display", 64, {632, 80}, 0.7, 0.3, 48},
        {"too wide for the display", 84, {400, 300}, 6.0, 0.0, 50},
        {"a display of one pixel", 60, {1, 1}, 0.7, 0.1, 1},
        {"no size asked", 0, {862, 235}, 0.7, 0.1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto measure = [&](int points) { return glyphAt(points, c.inkWidth, c.inkDepth); };
        const int fitted = FittedPointSize(c.points, c.box, measure);
        EXPECT_EQ(fitted, c.fitted);
        if (fitted > 1) {
            EXPECT_TRUE(CaptionInkFits(measure(fitted), c.box));
            if (fitted < c.points)
                EXPECT_FALSE(CaptionInkFits(measure(fitted + 1), c.box));
        }
    }
}
