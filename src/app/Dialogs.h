#pragma once

#include "update/UpdateSettings.h"

namespace ditmora::ui {
class MainWindow;
}

namespace ditmora::ui {
class FrmUpdate;
}

namespace ditmora::app {

// Creates the About dialog and the updater with its dialog, in that order, after
// the main window and owned by it, and hands them to the window's start-up.
// Returns the installer's dialog, which lives as long as the window.
ui::FrmUpdate& createDialogs(ui::MainWindow& window, const update::UpdateSettings& settings);

}  // namespace ditmora::app
