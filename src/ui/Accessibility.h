#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

namespace ditmora::ui {

class FormMain;

// One key of the main window: the control it presses (by objectName) and what it
// does, as the README and the control's tooltip list it.
struct KeyBinding {
    const char* control;
    QKeySequence key;
    const char* action;
};

// The main window's keys. None is a plain letter, digit or symbol, so none takes
// a key from the text or answer field.
const std::vector<KeyBinding>& mainWindowKeys();

// Gives the main window's controls the names and descriptions a screen reader
// reads, the keys of the main actions, the spoken-results options and a focus
// order that runs column by column, top to bottom. Called once the window and
// its subsystems are built; controls are found by objectName.
void makeAccessible(FormMain& form);

}  // namespace ditmora::ui
