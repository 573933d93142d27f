#pragma once

#include "common/WinColor.h"

#include <QRectF>
#include <QSizeF>

#include <array>
#include <functional>

namespace ditmora::ui {

// Font size in points of the big display for a display area displayHeight pixels
// high. A whole text shrinks with its length (in bytes); a single character takes
// 60 % of the height.
int DisplayFontSize(int displayHeight, int textLengthBytes, bool showWhole);

// How a caption lies in a font, as a label draws it on one line: its width
// (advance), the line's height and ascent, and its ink (the glyphs' outlines)
// relative to the start of the baseline.
struct CaptionMetrics {
    double advance = 0;
    double lineHeight = 0;
    double ascent = 0;
    QRectF ink;
};

// Whether the caption's ink stays inside a box of `box` when the line is centred
// in it both ways: a tail below the baseline (the Q's) or a glyph wider than the
// box would otherwise be cut off at the box's edge.
bool CaptionInkFits(const CaptionMetrics& metrics, const QSizeF& box);

// The largest point size up to `points` at which the caption's ink fits `box`
// (at least 1); `measure` gives the caption's metrics at a point size.
int FittedPointSize(int points, const QSizeF& box, const std::function<CaptionMetrics(int)>& measure);

// One colour per character code 33..90 for the synesthetic view.
extern const std::array<WinColor, 58> SynestheticColors;

// The synesthetic colour of a character code; black for a space, code 0 and any
// code outside 33..90.
WinColor SynestheticColor(int code);

}  // namespace ditmora::ui
