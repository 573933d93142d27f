#include "widgets/FontScale.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace ditmora::ui {

double fontScale(int fontHeight, int designFontHeight)
{
    if (designFontHeight <= 0)
        return 1.0;
    return std::max(1.0, double(fontHeight) / designFontHeight);
}

int panelPixels(int pixels)
{
    // The font the panel was laid out with, as this machine draws it.
    QFont design = QApplication::font();
    design.setPointSizeF(9.0);
    const double scale = fontScale(QFontMetrics(QApplication::font()).height(), QFontMetrics(design).height());
    return int(std::lround(pixels * scale));
}

}  // namespace ditmora::ui
