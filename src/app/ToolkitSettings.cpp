#include "app/ToolkitSettings.h"

#include <QSettings>

namespace ditmora::app {

void keepToolkitSettingsIn(const QString& programFolder)
{
    // No file can ever be made under /dev/null: writes there fail quietly.
    const QString folder = programFolder.isEmpty() ? QStringLiteral("/dev/null") : programFolder;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
}

}  // namespace ditmora::app
