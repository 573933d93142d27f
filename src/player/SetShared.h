#pragma once

#include "player/SetScript.h"

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

// The "Confuse" option of the custom manager; off while that panel has no such box.
bool confuseChecked(const ui::FormMain& form);

}  // namespace ditmora::player
