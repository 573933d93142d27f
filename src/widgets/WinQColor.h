#pragma once

#include "common/WinColor.h"

#include <QColor>

namespace ditmora {

// The stored 0x00BBGGRR colours as the toolkit paints them, and back.
inline QColor toQColor(WinColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline WinColor fromQColor(const QColor& c)
{
    return WinColor(c.red()) | (WinColor(c.green()) << 8) | (WinColor(c.blue()) << 16);
}

}  // namespace ditmora
