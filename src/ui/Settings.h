#pragma once

#include <QString>

#include <span>

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::settings {
struct FlagSetting;
struct WholeSetting;
}

namespace ditmora::app {

// A declared value of the main window and the control that shows it (by
// objectName): a number's declared range is its control's range.
struct PanelBinding {
    const settings::WholeSetting* number;
    const settings::FlagSetting* flag;
    const char* control;
};

// Every control the settings file keeps, in the order they are read.
std::span<const PanelBinding> panelBindings();

// The user's choices between runs: control values, the window's place and size
// and the custom pick, in one INI file. Each value is applied as a user change,
// so the handlers of the controls run as they would for a click.
void LoadSettings(ui::FormMain& form, const QString& path);
// Writes every stored value; keys the program does not know stay in the file.
// Returns false (the old file untouched) when the file could not be replaced.
bool SaveSettings(ui::FormMain& form, const QString& path);

}  // namespace ditmora::app
