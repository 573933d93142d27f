// How the control panel's pixel sizes follow the desktop's font.
#include "widgets/FontScale.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

using namespace ditmora::ui;

namespace {

TEST(FontScale, GrowsWithTheFontAndNeverShrinks)
{
    struct Case {
        int height, design;
        double scale;
    } cases[] = {
        {15, 15, 1.0},
        {18, 15, 1.2},
        {12, 15, 1.0},  // a smaller font keeps the layout's own sizes
        {15, 0, 1.0},   // no design height to compare with
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fontScale(c.height, c.design), c.scale) << c.height << " / " << c.design;
}

TEST(FontScale, PanelPixelsFollowTheApplicationFont)
{
    const QFont saved = QApplication::font();
    QFont font = saved;
    font.setPointSizeF(9.0);
    QApplication::setFont(font);
    EXPECT_EQ(panelPixels(324), 324);
    font.setPointSizeF(18.0);
    QApplication::setFont(font);
    EXPECT_GT(panelPixels(324), 324 * 3 / 2);
    QApplication::setFont(saved);
}

}  // namespace
