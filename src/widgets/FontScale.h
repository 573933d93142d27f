#pragma once

class QFont;

namespace ditmora::ui {

// The control panel's columns are laid out in pixels for the toolkit's usual
// font (9 points). A desktop set to a larger font (10 or 11 points are common)
// would cut their captions, so pixel sizes of the panel grow in proportion to
// the font's height; they never shrink below the layout's own.
double fontScale(int fontHeight, int designFontHeight);

// `pixels` of the panel's layout for the application's font.
int panelPixels(int pixels);

}  // namespace ditmora::ui
