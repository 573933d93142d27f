#include "ui/ListingIconProvider.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ditmora::ui {

QIcon ListingIconProvider::icon(const QFileInfo& info) const
{
    return QFileIconProvider::icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

QString ListingIconProvider::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QCoreApplication::translate("ListingIconProvider", "Folder");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QCoreApplication::translate("ListingIconProvider", "File")
                            : QCoreApplication::translate("ListingIconProvider", "%1 File").arg(suffix.toUpper());
}

}  // namespace ditmora::ui
