#pragma once

#include "common/WinColor.h"
#include "widgets/Contrast.h"

#include <QPalette>
#include <QWidget>

namespace ditmora::selftest {

// Font colours of the result panel.
inline constexpr WinColor kPanelYellow = 0x00FFFF;
inline constexpr WinColor kPanelWhite = 0xFFFFFF;
inline constexpr WinColor kPanelLime = 0x00FF00;
inline constexpr WinColor kPanelRed = 0x0000FF;

// On a high-contrast desktop the panel keeps the desktop's text colour: its
// caption ("Correct!", "Error!", "Timeout") says what the colour would.
inline void setFontColor(QWidget* widget, WinColor color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, ui::ownOrDesktop(toQColor(color), QPalette::WindowText));
    widget->setPalette(p);
}

}  // namespace ditmora::selftest
