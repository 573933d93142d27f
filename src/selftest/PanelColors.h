/*
 * Names the result panel's font colours and sets a widget's text colour through its palette; the
 * values are WinColor, with red in the low byte.
 */
#pragma once

#include "common/WinColor.h"

#include <QPalette>
#include <QWidget>

namespace ditmora::selftest {

// Font colours of the result panel.
inline constexpr WinColor kPanelYellow = 0x00FFFF;
inline constexpr WinColor kPanelWhite = 0xFFFFFF;
inline constexpr WinColor kPanelLime = 0x00FF00;
inline constexpr WinColor kPanelRed = 0x0000FF;

// Only WindowText changes; the rest of the widget's palette is kept.
inline void setFontColor(QWidget* widget, WinColor color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, toQColor(color));
    widget->setPalette(p);
}

}  // namespace ditmora::selftest
