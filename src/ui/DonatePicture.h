#pragma once

#include <QPixmap>

namespace ditmora::ui {

// The 74 by 24 picture of the About dialog's donation link, drawn in code: a
// small gold button with a heart and "Donate".
QPixmap donatePicture();

}  // namespace ditmora::ui
