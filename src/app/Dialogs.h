#pragma once

#include "update/UpdateSettings.h"

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::app {

// Creates the About dialog and the updater with its dialog, in that order, after
// the main window and owned by it, and hands them to the window's start-up.
void createDialogs(ui::FormMain& form, const update::UpdateSettings& settings);

}  // namespace ditmora::app
