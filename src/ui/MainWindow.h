#pragma once

#include <memory>

class QWidget;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::update {
class UpdateHost;
class Updater;
}

namespace ditmora::ui {

class FrmInfo;
class FrmUpdate;

// The main window as the program's entry sees it: a widget to place and show,
// the dialogs it is handed once it is made, and a close asked for from outside.
// Its controls and the flows that work on them stay inside this folder.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual QWidget& widget() = 0;

    // The sound the window plays through (its dialogs play through it too).
    virtual audio::AudioEngine& audio() = 0;

    // What the updater works with: the window's sound and its dialogs' parent.
    virtual update::UpdateHost& updateHost() = 0;

    // Hands over the About dialog, the installer's dialog and the updater, all
    // children of widget(). The start-up shows About first and then runs the
    // version check; a window never handed them starts without either.
    virtual void adoptDialogs(FrmInfo* about, FrmUpdate* installer, update::Updater* updater) = 0;

    // A close asked for from outside (a termination signal): as Exit, but not
    // before the start-up has read the settings, so that the close writes back
    // what the user had.
    virtual void closeOnRequest() = 0;
};

// The program's main window, playing through `audio`, which outlives it.
std::unique_ptr<MainWindow> makeMainWindow(audio::AudioEngine& audio);

}  // namespace ditmora::ui
