#pragma once

#include <QFileIconProvider>

namespace ditmora::ui {

// Icons and type names for the file dialog's listing, worked out from the name
// alone. The default provider reads each file's first bytes to tell its type, and
// a read of a special file that looks regular (such as /proc/kmsg) never returns:
// a listing must never block the window.
class ListingIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;
};

}  // namespace ditmora::ui
