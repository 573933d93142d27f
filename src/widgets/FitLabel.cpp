#include "widgets/FitLabel.h"

#include <QPainter>
#include <QStyle>

namespace ditmora::ui {

void FitLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    QFont fitted = font();
    const bool pixels = fitted.pixelSize() > 0;
    int size = pixels ? fitted.pixelSize() : fitted.pointSize();
    if (size <= 0 || QFontMetrics(fitted).horizontalAdvance(text()) <= area.width()) {
        QLabel::paintEvent(event);
        return;
    }
    // Smaller steps until it fits; a caption too long even at the smallest
    // readable size is drawn at that size.
    constexpr int kSmallest = 8;
    while (size > kSmallest && QFontMetrics(fitted).horizontalAdvance(text()) > area.width()) {
        --size;
        if (pixels)
            fitted.setPixelSize(size);
        else
            fitted.setPointSize(size);
    }
    QPainter painter(this);
    painter.setFont(fitted);
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), text(), foregroundRole());
}

}  // namespace ditmora::ui
