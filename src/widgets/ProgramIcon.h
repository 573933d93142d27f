#pragma once

#include <QIcon>

namespace ditmora::ui {

// The program's own icon at the sizes it is drawn at (48, 128 and 256 pixels),
// from the program's resources: the same pictures the desktop's menu shows.
QIcon programIcon();

}  // namespace ditmora::ui
