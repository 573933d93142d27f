#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace ditmora::app {

// The main window's stored place and size, as the settings file keeps them.
struct WindowPlacement {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// The size the window is designed for; a stored size too small to use gives it.
inline constexpr QSize kDesignSize{862, 520};
inline constexpr QSize kSmallestUsable{320, 240};

// Where the window goes: the stored place and size, unless the size is too small
// to use (then the design size) or the place lies on no screen any more, say
// after a monitor was removed (then centred on the primary screen).
QRect resolvePlacement(const WindowPlacement& stored, const QList<QRect>& screens, const QRect& primary);

// A rectangle of `size` centred in `area`.
QRect centredIn(const QRect& area, const QSize& size);

// Applies resolvePlacement with the screens the window system has now.
void applyPlacement(QWidget& window, const WindowPlacement& stored);
// Centres the window on the primary screen at its current size.
void centreOnPrimaryScreen(QWidget& window);

}  // namespace ditmora::app
