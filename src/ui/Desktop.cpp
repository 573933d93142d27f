/*
 * Thin helpers over the desktop's services: one opens a link without ever reporting a failure, the
 * other centres a window on its screen.
 */
#include "ui/Desktop.h"

#include <QDesktopServices>
#include <QScreen>
#include <QUrl>
#include <QWidget>

namespace ditmora::ui {

void openQuietly(const QUrl& target)
{
    if (target.isValid() && !target.isEmpty())
        QDesktopServices::openUrl(target);
}

void centreOnScreen(QWidget& window)
{
    // A window with no screen is left where it is.
    if (QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace ditmora::ui
