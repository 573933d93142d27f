/*
 * Paints the About dialog's donation button into a transparent pixmap of fixed size: a gold
 * rounded rectangle with a vertical gradient and a dark outline, a red heart near its left end and
 * the translated word in navy to its right.
 */
#include "ui/DonatePicture.h"

#include <QCoreApplication>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ditmora::ui {

namespace {

constexpr int kWidth = 74;
constexpr int kHeight = 24;

// Two mirrored cubic curves start and end at the bottom centre and meet at the notch, 28 % down
// from the top; their control points reach a little past the box's sides and top.
QPainterPath heart(QRectF box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal x = box.left();
    const qreal y = box.top();
    QPainterPath path;
    path.moveTo(x + w / 2, y + h);
    path.cubicTo(x - w * 0.1, y + h * 0.55, x + w * 0.05, y - h * 0.1, x + w / 2, y + h * 0.28);
    path.cubicTo(x + w * 0.95, y - h * 0.1, x + w * 1.1, y + h * 0.55, x + w / 2, y + h);
    return path;
}

}  // namespace

QPixmap donatePicture()
{
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // Inset by half a pixel so the one-pixel outline lands on whole pixels and stays inside the
    // pixmap.
    const QRectF button(0.5, 0.5, kWidth - 1, kHeight - 1);
    QLinearGradient gold(button.topLeft(), button.bottomLeft());
    gold.setColorAt(0.0, QColor(255, 226, 120));
    gold.setColorAt(1.0, QColor(245, 176, 30));
    p.setPen(QPen(QColor(176, 120, 0), 1));
    p.setBrush(gold);
    p.drawRoundedRect(button, 11, 11);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 40));
    p.drawPath(heart(QRectF(8, 7, 11, 10)));

    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    // The text area starts just right of the heart, which ends at x 19, and ends at x 71, three
    // pixels short of the right edge.
    p.drawText(QRectF(21, 0, kWidth - 24, kHeight), Qt::AlignCenter, QCoreApplication::translate("DonatePicture", "Donate"));
    return picture;
}

}  // namespace ditmora::ui
