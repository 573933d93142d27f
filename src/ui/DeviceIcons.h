#pragma once

#include <QPixmap>

namespace ditmora::ui {

// The pictures that show which kind of output plays: a pair of headphones or a
// loudspeaker. Drawn here rather than taken from an icon theme, which many
// desktops (and a bare X server) do not have.
QPixmap headphonesPixmap(int size);
QPixmap loudspeakerPixmap(int size);

}  // namespace ditmora::ui
