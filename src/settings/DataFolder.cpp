#include "settings/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ditmora::app {

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

}  // namespace

QString UserDataFolder()
{
    // The base directory rules: an absolute XDG_CONFIG_HOME, else ~/.config. A
    // relative XDG_CONFIG_HOME is to be ignored (Qt would take it as it is), and
    // without an absolute HOME Qt would build on the file-system root, which is
    // no user's folder.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configHome))
        return withSlash(QDir::cleanPath(configHome));
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return withSlash(QDir::cleanPath(home) + "/.config");
    return {};
}

bool FolderIsWritable(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QFile probe(withSlash(folder) + "testfile.txt");
    // Append keeps an existing probe as it is; the file stays behind on purpose.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    probe.close();
    return probe.error() == QFileDevice::NoError;
}

bool EnsureFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder);
}

QString ProgramFolder(const QString& base)
{
    if (base.isEmpty())
        return {};
    // A new account may have no configuration folder yet; like every program
    // that keeps its files there, make it, private to the user.
    if (!QFileInfo(base).isDir() && QDir().mkpath(base))
        QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString folder = withSlash(base) + "ditmora/";
    if (FolderIsWritable(base) && EnsureFolder(folder))
        return folder;
    return {};
}

QString programSettingsFile()
{
    const QString folder = ProgramFolder();
    return folder.isEmpty() ? QString() : settingsPath(folder);
}

}  // namespace ditmora::app
