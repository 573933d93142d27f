/*
 * Computes contrast ratios from relative luminance and uses them to pick readable colours. A
 * palette counts as high contrast when both of its text pairs reach 19:1. On such a desktop the
 * desktop's palette colours win over the program's own. Otherwise a background or text colour is
 * swapped for a light or dark one when the contrast is too low.
 */
#include "widgets/Contrast.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ditmora::ui {

namespace {

double channel(double value)
{
    // Turns an sRGB channel in 0..1 into linear light before it is weighted.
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
    // The lighter luminance goes on top, so the ratio runs from 1 for equal colours to 21 for
    // black on white (1.05 / 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isHighContrast(const QPalette& palette)
{
    // Between the light theme's 18:1 and the 19.6:1 of yellow on black.
    constexpr double kPaletteFloor = 19.0;
    return contrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)) >= kPaletteFloor &&
           contrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)) >= kPaletteFloor;
}

bool highContrastDesktop()
{
    return isHighContrast(QApplication::palette());
}

QColor ownOrDesktop(const QColor& own, QPalette::ColorRole role)
{
    return highContrastDesktop() ? QApplication::palette().color(role) : own;
}

QString colouredButtonStyle(const QColor& background)
{
    if (highContrastDesktop())
        return {};
    return QStringLiteral("background-color: %1; color: %2;").arg(background.name(), readableTextOn(background).name());
}

QColor pictureInk(const QPalette& palette)
{
    const QColor grey(0x40, 0x40, 0x40);
    const QColor text = palette.color(QPalette::WindowText);
    if (isHighContrast(palette))
        return text;
    // The grey ink needs at least 3:1 against the window; below that, for example on a dark
    // window, the window text colour is used.
    return contrastRatio(grey, palette.color(QPalette::Window)) >= 3.0 ? grey : text;
}

QColor readableBackground(const QColor& text, const QColor& background)
{
    if (contrastRatio(text, background) >= kReadableContrast)
        return background;
    const QColor light(0xF0, 0xF0, 0xF0), dark(0x20, 0x20, 0x20);
    // Whichever of near-white and near-black contrasts more with the text replaces the background.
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
    // On a high-contrast desktop both roles take the desktop's colours, and the given text colour
    // is ignored.
    if (highContrastDesktop()) {
        const QPalette& desktop = QApplication::palette();
        p.setColor(textRole, desktop.color(textRole));
        p.setColor(backgroundRole, desktop.color(backgroundRole));
        w->setPalette(p);
        return;
    }
    p.setColor(textRole, text);
    const QColor background = p.color(backgroundRole);
    const QColor readable = readableBackground(text, background);
    if (readable != background)
        p.setColor(backgroundRole, readable);
    w->setPalette(p);
}

}  // namespace ditmora::ui
