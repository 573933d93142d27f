#pragma once

class QWidget;

namespace ditmora::test {

// The width `w` needs so that nothing it shows is cut: its size hint, but
// where that hint is a preference rather than a need, what it shows:
// - a push button: its icon and caption inside its frame (the style's own
//   minimum button width, 80 px in Fusion, is a preference);
// - a text entry: its minimum (the hint is a default length; text scrolls);
// - a group box: its title (its controls are checked one by one);
// - any other container: nothing of its own.
int neededWidth(QWidget* w);

// Every shown control under `area` (in `window`) is at least as wide as it
// needs; a failure names the control. Qt's own parts of a control (a spin box's
// edit field) go with the control, and a widget that ignores its hint on
// purpose (the big display) takes whatever space is left. Returns how many
// controls were judged.
int expectNothingSqueezed(QWidget* window, QWidget* area, const char* state);

}  // namespace ditmora::test

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::test {

// The control panel of `form` shows whole: no scroll bar, every shown control
// inside what the panel shows, none narrower than it needs.
void expectPanelFits(ui::FormMain& form, const char* state);

}  // namespace ditmora::test
