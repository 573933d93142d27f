#pragma once

#include <QString>

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

// What the random and the sequence players both need to play their items.

// A character's spoken name in capitals, as the meaning line shows it ("ECHO").
QString spokenNameCaps(int code);

// The "Confuse" option of the custom manager; off while that panel has no such box.
bool confuseChecked(const ui::FormMain& form);

}  // namespace ditmora::player
