#pragma once

#include <QColor>
#include <QPixmap>

namespace ditmora::ui {

// The pictures that show which kind of output plays: a pair of headphones or a
// loudspeaker. Drawn here rather than taken from an icon theme, which many
// desktops (and a bare X server) do not have.
// `ink` is the colour they are drawn in: a dark grey by default, or what reads
// on the background they are shown on.
QPixmap headphonesPixmap(int size, const QColor& ink = QColor(0x40, 0x40, 0x40));
QPixmap loudspeakerPixmap(int size, const QColor& ink = QColor(0x40, 0x40, 0x40));

}  // namespace ditmora::ui
