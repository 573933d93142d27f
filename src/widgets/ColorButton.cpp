/*
 * A push button whose icon is a 16 px swatch of its colour. A click opens the colour dialog, and
 * setColor stores the colour, redraws the swatch and emits colorChanged only on a real change.
 */
#include "widgets/ColorButton.h"

#include <QColorDialog>
#include <QPixmap>

namespace ditmora::ui {

ColorButton::ColorButton(const QString& caption, WinColor initial, QWidget* parent)
    : QPushButton(caption, parent), color_(initial)
{
    updateSwatch();
    connect(this, &QPushButton::clicked, this, &ColorButton::pick);
}

void ColorButton::setColor(WinColor color)
{
    if (color == color_)
        return;
    color_ = color;
    updateSwatch();
    emit colorChanged(color_);
}

void ColorButton::pick()
{
    const QColor chosen = QColorDialog::getColor(toQColor(color_), this, text().trimmed());
    // A cancelled dialog returns an invalid colour, which leaves the colour as it was.
    if (chosen.isValid())
        setColor(fromQColor(chosen));
}

void ColorButton::updateSwatch()
{
    QPixmap swatch(16, 16);
    swatch.fill(toQColor(color_));
    setIcon(QIcon(swatch));
}

}  // namespace ditmora::ui
