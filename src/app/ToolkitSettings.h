#pragma once

#include <QString>

namespace ditmora::app {

// Qt's own dialogs keep a little state of their own through QSettings (the file
// dialog its last folder and view, the colour dialog its custom colours), by
// default in ~/.config/QtProject.conf. This points all of it into the program's
// folder, or, when there is none (an unwritable home), nowhere at all, so the
// program writes no file outside its folder.
void keepToolkitSettingsIn(const QString& programFolder);

}  // namespace ditmora::app
