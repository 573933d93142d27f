#pragma once

#include <QSize>

namespace ditmora::settings {

// The main window's two sizes, in logical pixels of its inner area (without the
// frame a window manager draws around it, which is how its place is stored).

// What the control panel is laid out for: the window is built at this size, and
// a stored size too small to use gives it.
inline constexpr QSize kMainWindowDesignSizePx{862, 520};

// The size the settings file starts from: a first start with a usable folder
// opens at it, and a double click on the control panel brings it back.
inline constexpr QSize kMainWindowStandardSizePx{840, 520};

}  // namespace ditmora::settings
