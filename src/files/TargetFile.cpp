/*
 * Checks a path before a save writes to it and turns each problem found into a translated message
 * under the context "TargetFile". Paths in the messages use the platform's separators.
 */
#include "files/TargetFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ditmora::files {

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString finalPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    // canonicalFilePath is empty when the link's target does not exist, and the path itself is
    // kept then.
    return target.isEmpty() ? path : target;
}

QString targetProblem(const QString& path)
{
    if (path.isEmpty())
        return QCoreApplication::translate("TargetFile", "no file name given");
    const QFileInfo info(path);
    // A link to nothing is reported first, because exists() follows the link and would call it
    // missing.
    if (info.isSymLink() && !info.exists())
        return QCoreApplication::translate("TargetFile", "%1 is a link to %2, which does not exist")
            .arg(shownPath(path), shownPath(info.symLinkTarget()));
    if (info.exists()) {
        if (info.isDir())
            return QCoreApplication::translate("TargetFile", "%1 is a folder").arg(shownPath(path));
        if (!info.isFile())
            return QCoreApplication::translate("TargetFile", "%1 is not a regular file (a pipe, a device or a socket)").arg(shownPath(path));
        if (!info.isWritable())
            return QCoreApplication::translate("TargetFile", "%1 cannot be written: permission denied").arg(shownPath(path));
    }
    // The folder checked is that of the file the save reaches, so for a link it is the target's
    // folder. A path that does not exist yet passes on to these folder tests.
    const QFileInfo folder(QFileInfo(finalPath(path)).absolutePath());
    if (!folder.exists())
        return QCoreApplication::translate("TargetFile", "the folder %1 does not exist").arg(shownPath(folder.filePath()));
    if (!folder.isDir())
        return QCoreApplication::translate("TargetFile", "%1 is not a folder").arg(shownPath(folder.filePath()));
    if (!folder.isWritable())
        return QCoreApplication::translate("TargetFile", "the folder %1 cannot be written: permission denied").arg(shownPath(folder.filePath()));
    return {};
}

}  // namespace ditmora::files
