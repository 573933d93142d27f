#pragma once

#include <QAbstractButton>

namespace ditmora::ui {

// A flat button drawn as a filled triangle pointing left or right, in a colour of
// its own, with the hand cursor of a link.
class ArrowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Direction { Left, Right };

    ArrowButton(Direction direction, const QColor& color, QWidget* parent = nullptr);

    Direction direction() const { return direction_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction direction_;
    QColor color_;
};

}  // namespace ditmora::ui
