/*
 * Makes the setup program executable by its owner, then starts it detached with its own folder as
 * the working directory.
 */
#include "update/SetupStart.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace ditmora::update {

bool startSetupProgram(const QString& path)
{
    QFile program(path);
    if (!program.setPermissions(program.permissions() | QFileDevice::ExeOwner))
        return false;
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

}  // namespace ditmora::update
