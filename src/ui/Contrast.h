#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace ditmora::ui {

// The contrast ratio of two colours as the accessibility guidelines define it:
// from 1 (the same brightness) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// Body text reads from this ratio on.
inline constexpr double kReadableContrast = 4.5;

// `background` when `text` reads on it; otherwise a plain light or dark
// background, whichever `text` reads better on.
QColor readableBackground(const QColor& text, const QColor& background);

// Black or white, whichever reads better on `background`.
QColor readableTextOn(const QColor& background);

// Gives `w` a text colour of its own that the desktop's colours must not change,
// and, where the desktop's background would swallow it (navy on a dark theme),
// a background it reads on.
void setFixedTextColor(QWidget* w, const QColor& text, QPalette::ColorRole textRole = QPalette::WindowText,
                       QPalette::ColorRole backgroundRole = QPalette::Window);

}  // namespace ditmora::ui
