#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ditmora::app {

namespace {

// Enough of the window to grab its title bar and drag it back.
constexpr int kVisibleMargin = 48;

bool reachable(const QRect& window, const QList<QRect>& screens)
{
    for (const QRect& screen : screens) {
        const QRect overlap = window.intersected(screen);
        if (overlap.width() >= kVisibleMargin && overlap.height() >= kVisibleMargin)
            return true;
    }
    return false;
}

QRect primaryArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, kDesignSize.width(), kDesignSize.height());
}

}  // namespace

QRect centredIn(const QRect& area, const QSize& size)
{
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

QRect resolvePlacement(const WindowPlacement& stored, const QList<QRect>& screens, const QRect& primary)
{
    QSize size(stored.width, stored.height);
    if (size.width() < kSmallestUsable.width() || size.height() < kSmallestUsable.height())
        size = kDesignSize;
    const QRect wanted(stored.left, stored.top, size.width(), size.height());
    if (reachable(wanted, screens))
        return wanted;
    return centredIn(primary, size);
}

void applyPlacement(QWidget& window, const WindowPlacement& stored)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect place = resolvePlacement(stored, screens, primaryArea());
    // Top, left, height, width: the place first, then the size.
    window.move(place.topLeft());
    window.resize(place.size());
}

void centreOnPrimaryScreen(QWidget& window)
{
    window.move(centredIn(primaryArea(), window.size()).topLeft());
}

}  // namespace ditmora::app
