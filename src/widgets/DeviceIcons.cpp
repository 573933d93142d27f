/*
 * Paints the two output-device pictures by hand: each public function passes a lambda to drawn,
 * which supplies a cleared, antialiased pixmap scaled so the lambda draws in 24-unit coordinates
 * at any requested size.
 */
#include "widgets/DeviceIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace ditmora::ui {

namespace {

// Draws on a transparent square laid out on a 24-unit grid.
QPixmap drawn(int size, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 48 each grid unit is 2 pixels, so pen widths and shapes grow with the picture.
    painter.scale(size / 24.0, size / 24.0);
    draw(painter);
    return pixmap;
}

}  // namespace

QPixmap headphonesPixmap(int size, const QColor& ink)
{
    return drawn(size, [&ink](QPainter& p) {
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt takes angles in sixteenths of a degree, so 0 to 180 degrees draws the upper half of
        // the ellipse.
        p.drawArc(QRectF(4, 3, 16, 18), 0, 180 * 16);  // the band
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(2.5, 11.5, 5, 9), 1.5, 1.5);  // the ear cups
        p.drawRoundedRect(QRectF(16.5, 11.5, 5, 9), 1.5, 1.5);
    });
}

QPixmap loudspeakerPixmap(int size, const QColor& ink)
{
    return drawn(size, [&ink](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPainterPath box;
        box.moveTo(2.5, 9);
        box.lineTo(7, 9);
        box.lineTo(12.5, 4);
        box.lineTo(12.5, 20);
        box.lineTo(7, 15);
        box.lineTo(2.5, 15);
        box.closeSubpath();
        p.drawPath(box);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Both arcs span 100 degrees centred on three o'clock, opening to the right of the cone.
        p.drawArc(QRectF(10.5, 8, 8, 8), -50 * 16, 100 * 16);  // the sound waves
        p.drawArc(QRectF(9, 4.5, 13, 15), -50 * 16, 100 * 16);
    });
}

}  // namespace ditmora::ui
