#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace ditmora::app {

// The main window's stored place and size, as the settings file keeps them: the
// window's inner area, without the frame a window manager draws around it. The
// inner area is what the window places itself by, so a stored place comes back
// exactly, whenever the manager adds its frame. Any int may come from the file;
// nothing here trusts the values.
struct WindowPlacement {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

inline constexpr QSize kSmallestUsable{320, 240};

// Where the window's inner area goes, for a window manager that draws `frame`
// around it (zero margins without one):
// - a size too small to use becomes the design size;
// - the place is kept while the title bar (the frame's top edge) lies on a
//   screen with enough of it to grab; otherwise, say after a monitor was
//   removed, the window is centred on the primary screen;
// - the whole frame is fitted into the available area of the screen it lands
//   on: a larger size shrinks to that area, and a window that would hang over
//   the area's edge is moved back in.
// Works in 64-bit throughout: no stored value can overflow it.
QRect resolvePlacement(const WindowPlacement& stored, const QList<QRect>& screens, const QRect& primary,
                       const QMargins& frame = {});

// A rectangle of `size` centred in `area`.
QRect centredIn(const QRect& area, const QSize& size);

// What the window's frame adds around its inner area now (zero while the
// window system has not told, or there is no window manager).
QMargins frameMargins(const QWidget& window);

// The place to store: the inner area. A size the screen forced on the window
// (see fitSize) is not the user's: the size asked for is stored then, so a
// window shrunk on a small screen opens at its own size on a large one.
WindowPlacement currentPlacement(const QWidget& window);

// The inner size a window opens at: `wanted`, shrunk as far as it must be for
// the window with its `frame` to fit `available` (a screen's free area).
// `forced` tells that it was shrunk: the size is then the screen's doing, not
// a choice of the user's to keep.
struct FittedSize {
    QSize size;
    bool forced = false;
};
FittedSize fitSize(const QSize& wanted, const QRect& available, const QMargins& frame);

// Opens a window at `wanted` (its design size or the size it was left at) as
// far as its screen has room, within the screen's free area, and remembers a
// forced size as such (see currentPlacement and sizeToKeep). Call it once the
// window is built, before it is shown.
void fitToScreen(QWidget& window, const QSize& wanted);

// The size of the window to store: its size now, or the size it was asked to
// open at while the screen keeps it smaller.
QSize sizeToKeep(const QWidget& window);

// Applies resolvePlacement with the screens the window system has now. A window
// manager tells the size of its frame only once it has framed the window; until
// then the window is watched, and the place is checked again with the frame.
void applyPlacement(QWidget& window, const WindowPlacement& stored);
// Centres the window on the primary screen at its current size.
void centreOnPrimaryScreen(QWidget& window);

}  // namespace ditmora::app
