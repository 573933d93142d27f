/*
 * Paints a triangle button by hand at a fixed 26 by 26 pixel hint. It is darker while pressed,
 * greyed when disabled, and framed with dots when focused.
 */
#include "widgets/ArrowButton.h"

#include <QPainter>
#include <QPolygonF>

namespace ditmora::ui {

ArrowButton::ArrowButton(Direction direction, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), direction_(direction), color_(color)
{
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a click does not take the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ArrowButton::sizeHint() const
{
    return {26, 26};
}

void ArrowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset 5 px at the sides and 4 at the top and bottom, so at 26 by 26 the triangle spans 16 by
    // 18 pixels.
    const QRectF r = QRectF(rect()).adjusted(5, 4, -5, -4);
    QPolygonF triangle;
    if (direction_ == Direction::Left)
        triangle << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
    else
        triangle << QPointF(r.right(), r.center().y()) << r.topLeft() << r.bottomLeft();
    // Pressed, the arrow darkens a little, as a button would.
    const QColor fill = isDown() ? color_.darker(130) : color_;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? fill : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawPolygon(triangle);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1 px dotted line on pixel centres inside the widget, so no
        // side is clipped.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

}  // namespace ditmora::ui
