#pragma once

#include <QLabel>

namespace ditmora::ui {

// A one-line caption that is always drawn whole: a text wider than the label is
// drawn in a smaller size of the label's font, just small enough to fit. The
// label's own size never follows its text, so nothing around it moves.
class FitLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ditmora::ui
