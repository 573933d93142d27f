#pragma once

#include "widgets/WinQColor.h"

#include <QPushButton>

namespace ditmora::ui {

// A button that shows a colour swatch beside its caption and lets the user pick a
// new colour with the standard colour dialog.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    ColorButton(const QString& caption, WinColor initial, QWidget* parent = nullptr);

    WinColor color() const { return color_; }
    void setColor(WinColor color);

signals:
    void colorChanged(ditmora::WinColor color);

private:
    void pick();
    void updateSwatch();

    WinColor color_;
};

}  // namespace ditmora::ui
