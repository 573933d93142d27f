#pragma once

// Callers mostly hand these the stored colours, converted here.
#include "widgets/WinQColor.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace ditmora::ui {

// The contrast ratio of two colours as the accessibility guidelines define it:
// from 1 (the same brightness) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// Body text reads from this ratio on.
inline constexpr double kReadableContrast = 4.5;

// What a high-contrast desktop promises its users for every text.
inline constexpr double kHighContrast = 7.0;

// A palette whose text is as far from its background as colours go: black and
// white, or yellow on black. Ordinary light and dark themes stay below it (a light
// grey window with black text reaches about 18:1). Qt on Linux learns of a
// high-contrast desktop only through the palette the platform theme (or qt6ct's
// colour scheme) hands it, so that is what is read.
bool isHighContrast(const QPalette& palette);

// The application's palette is a high-contrast one now.
bool highContrastDesktop();

// The program's own colour for `role`, or on a high-contrast desktop the
// desktop's: a fixed navy, olive or green gives way to the pair the user chose.
QColor ownOrDesktop(const QColor& own, QPalette::ColorRole role);

// A style sheet that paints a button `background` with a caption that reads on
// it; empty on a high-contrast desktop, where the button keeps the desktop's
// colours.
QString colouredButtonStyle(const QColor& background);

// The colour to draw small pictures (the output device) in: a dark grey where it
// reads, else the window's text colour, and always that on a high-contrast desktop.
QColor pictureInk(const QPalette& palette);

// `background` when `text` reads on it; otherwise a plain light or dark
// background, whichever `text` reads better on.
QColor readableBackground(const QColor& text, const QColor& background);

// Black or white, whichever reads better on `background`.
QColor readableTextOn(const QColor& background);

// Gives `w` a text colour of its own that the desktop's colours must not change,
// and, where the desktop's background would swallow it (navy on a dark theme),
// a background it reads on. On a high-contrast desktop `w` takes the desktop's
// own text and background colours instead.
void setFixedTextColor(QWidget* w, const QColor& text, QPalette::ColorRole textRole = QPalette::WindowText,
                       QPalette::ColorRole backgroundRole = QPalette::Window);

}  // namespace ditmora::ui
