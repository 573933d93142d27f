#include "ui/DisplayRules.h"

#include <algorithm>
#include <cmath>

namespace ditmora::ui {

namespace {

constexpr int kFirstCode = 33;
constexpr int kLastCode = 90;

}  // namespace

int DisplayFontSize(int displayHeight, int textLengthBytes, bool showWhole)
{
    // Ties go to even (84.5 -> 84), as the sizes have always come out.
    const double size = showWhole
        ? displayHeight * 65.0 / (textLengthBytes * 20.0 + 100.0)
        : displayHeight * 60.0 / 100.0;
    return static_cast<int>(std::nearbyint(size));
}

bool CaptionInkFits(const CaptionMetrics& m, const QSizeF& box)
{
    // Centred as the label centres its line: the baseline's start lies where the
    // line box, centred in the box, puts it.
    const double left = (box.width() - m.advance) / 2.0;
    const double baseline = (box.height() - m.lineHeight) / 2.0 + m.ascent;
    const QRectF ink = m.ink.translated(left, baseline);
    // A pixel clear of each edge: the outlines' antialiased fringe and the
    // rounding of the line's place would otherwise reach it.
    constexpr double kClear = 1.0;
    return ink.left() >= kClear && ink.top() >= kClear && ink.right() <= box.width() - kClear &&
           ink.bottom() <= box.height() - kClear;
}

int FittedPointSize(int points, const QSizeF& box, const std::function<CaptionMetrics(int)>& measure)
{
    if (points <= 1 || CaptionInkFits(measure(points), box))
        return std::max(points, 1);
    // The ink grows with the size: the largest size that fits lies between 1
    // and `points`, found by halving.
    int fits = 1;
    int tooLarge = points;
    while (tooLarge - fits > 1) {
        const int middle = fits + (tooLarge - fits) / 2;
        if (CaptionInkFits(measure(middle), box))
            fits = middle;
        else
            tooLarge = middle;
    }
    return fits;
}

// Index = character code - 33; 0x00BBGGRR. The uncoded characters keep a colour
// too, though the display never asks for them.
const std::array<WinColor, 58> SynestheticColors = {
    0xFAEBD7,  // !
    0x7FFFD4,  // "
    0x0000FF,  // #
    0x8A2BE2,  // $
    0x0000A4,  // %
    0xA52A2A,  // &
    0x5F9EA0,  // '
    0xDEB887,  // (
    0x7FFF00,  // )
    0x7171DF,  // *
    0xFF7F50,  // +
    0x6495ED,  // ,
    0xA2F1FD,  // -
    0x2167CF,  // .
    0x00BBBB,  // /
    0xB8860B,  // 0
    0xBDB76B,  // 1
    0x00CED1,  // 2
    0x9400D3,  // 3
    0xFF1493,  // 4
    0x00BFFF,  // 5
    0x0080FF,  // 6
    0x0389C2,  // 7
    0x2EBA2E,  // 8
    0xFF00FF,  // 9
    0xDCDCDC,  // :
    0xFFD700,  // ;
    0xB1B38A,  // <
    0x6FB900,  // =
    0xFF8C00,  // >
    0xFF9DCE,  // ?
    0xCD5C5C,  // @
    0xFFFFF0,  // A
    0xF0E68C,  // B
    0xE6E6FA,  // C
    0x7798A2,  // D
    0x7CFC00,  // E
    0xADD8E6,  // F
    0xA2CEB0,  // G
    0x00FFFF,  // H
    0x6AB5FF,  // I
    0xD3D3D3,  // J
    0x90EE90,  // K
    0xFFB9FD,  // L
    0xFFBA9F,  // M
    0x20B2AA,  // N
    0x9FE1CC,  // O
    0x809FCA,  // P
    0x5A6729,  // Q
    0x00FF00,  // R
    0xF3DCC5,  // S
    0x57C8A0,  // T
    0xADFF2F,  // U
    0xFFE4E1,  // V
    0xFFA500,  // W
    0x9F0050,  // X
    0x9ACD32,  // Y
    0xFA8072,  // Z
};

WinColor SynestheticColor(int code)
{
    if (code < kFirstCode || code > kLastCode)
        return kBlack;
    return SynestheticColors[static_cast<std::size_t>(code - kFirstCode)];
}

}  // namespace ditmora::ui
