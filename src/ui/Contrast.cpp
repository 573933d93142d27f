/*
 * Computes the relative-luminance contrast ratio of the WCAG formula and uses it to keep text
 * legible. When a chosen text colour is too close to its background, the background is swapped for
 * a light or a dark grey, whichever contrasts more.
 */
#include "ui/Contrast.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ditmora::ui {

namespace {

double channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 term keeps black on black at 1 and makes black on white 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableBackground(const QColor& text, const QColor& background)
{
    if (contrastRatio(text, background) >= kReadableContrast)
        return background;
    const QColor light(0xF0, 0xF0, 0xF0), dark(0x20, 0x20, 0x20);
    // The grey chosen is not checked against kReadableContrast; it is only the better of the two.
    return contrastRatio(text, light) >= contrastRatio(text, dark) ? light : dark;
}

QColor readableTextOn(const QColor& background)
{
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

void setFixedTextColor(QWidget* w, const QColor& text, QPalette::ColorRole textRole,
                       QPalette::ColorRole backgroundRole)
{
    QPalette p = w->palette();
    p.setColor(textRole, text);
    const QColor background = p.color(backgroundRole);
    const QColor readable = readableBackground(text, background);
    if (readable != background)
        p.setColor(backgroundRole, readable);
    w->setPalette(p);
}

}  // namespace ditmora::ui
