// Contrast of two colours, and the background a fixed text colour gets.
#include "widgets/Contrast.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace ditmora::ui;

namespace {

// Ratios are compared within 0.05, so expected values with two decimals are enough.
TEST(Contrast, RatioOfKnownPairs)
{
    struct Case {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},  // order does not matter
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x00, 0x00, 0x80), QColor(53, 53, 53), 1.31},  // navy on a dark window
        {Qt::yellow, QColor(0x00, 0x40, 0x00), 11.28},         // the result panel
        {Qt::red, Qt::red, 1.0},
    };
    // A failure prints both colours as hex names.
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.05) << c.a.name().toStdString() << " / " << c.b.name().toStdString();
}

// readableBackground keeps the given background when the text reads on it and otherwise returns a
// replacement.
TEST(Contrast, BackgroundIsKeptWhenTheTextReadsAndReplacedWhenItDoesNot)
{
    struct Case {
        QColor text, background, expected;
    } cases[] = {
        {QColor(0x00, 0x00, 0x80), QColor(0xEF, 0xEF, 0xEF), QColor(0xEF, 0xEF, 0xEF)},  // navy, light theme
        {QColor(0x00, 0x00, 0x80), QColor(53, 53, 53), QColor(0xF0, 0xF0, 0xF0)},        // navy, dark theme
        {Qt::yellow, QColor(53, 53, 53), QColor(53, 53, 53)},
        {Qt::yellow, QColor(0xEF, 0xEF, 0xEF), QColor(0x20, 0x20, 0x20)},
    };
    for (const Case& c : cases) {
        const QColor got = readableBackground(c.text, c.background);
        EXPECT_EQ(got, c.expected) << c.text.name().toStdString() << " on " << c.background.name().toStdString();
        // Whichever way the background was chosen, the text must reach the readable contrast on
        // it.
        EXPECT_GE(contrastRatio(c.text, got), kReadableContrast);
    }
}

// Each expected caption is black or white.
TEST(Contrast, CaptionOnAColouredButton)
{
    struct Case {
        QColor background, expected;
    } cases[] = {
        {Qt::red, Qt::black},  // 5.3:1, where white gives only 4.0:1
        {QColor(0x80, 0x80, 0x80), Qt::black},
        {QColor(0x00, 0x00, 0x80), Qt::white},
        {QColor(0x30, 0x30, 0x30), Qt::white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readableTextOn(c.background), c.expected) << c.background.name().toStdString();
}

// On this dark window colour the navy text does not read (1.31:1 above), so the background must
// change while the text keeps its colour.
TEST(Contrast, FixedTextColourKeepsItsColourAndAReadableBackground)
{
    QLabel label("text");
    QPalette dark = label.palette();
    // Only the label's own palette is darkened, so the application palette stays as it was for
    // other tests.
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    label.setPalette(dark);
    setFixedTextColor(&label, QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    // The check is made against the label's own Window colour, whatever setFixedTextColor chose
    // for it.
    EXPECT_GE(contrastRatio(label.palette().color(QPalette::WindowText), label.palette().color(QPalette::Window)),
              kReadableContrast);
}

}  // namespace
