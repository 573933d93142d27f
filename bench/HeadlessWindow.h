#pragma once

// The program's main window for a benchmark: headless unless told otherwise,
// with the user's own folders kept out of it.
#include "app/HeapTuning.h"
#include "audio/AudioEngine.h"
#include "ui/FormMain.h"

#include <QTemporaryDir>

#include <cstdlib>

namespace ditmora::bench {

// Before the QApplication: offscreen Qt and SDL's dummy audio unless the
// environment names others, and scratch configuration and data folders.
inline void headlessEnvironment(const QTemporaryDir& home)
{
    app::keepLargeBlocksMapped();  // as the program does at start
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
}

// The engine on the default output and the window, shown.
struct HeadlessWindow {
    HeadlessWindow()
    {
        engine.open(-1);
        form.show();
    }
    audio::AudioEngine engine;
    ui::FormMain form{engine};
};

}  // namespace ditmora::bench
