#pragma once

#include "morse/StandardSynth.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace ditmora::course {

// The standard timing's settings for the main window: the effective speed next
// to the speed box's Wpm, the spacing and the rise time.
class TimingDialog : public QDialog {
    Q_OBJECT
public:
    TimingDialog(const morse::StandardChoice& choice, QWidget* parent);
    morse::StandardChoice choice() const;

    QSpinBox* SpinEffectiveWpm = nullptr;
    QComboBox* ComboSpacing = nullptr;
    QDoubleSpinBox* SpinRiseMs = nullptr;
    // The effective speed heard with the main window's Speed and Separation.
    QLabel* LabelHeardSpeed = nullptr;

    // "Heard at 25 WPM characters, 15 WPM effective." and, with a Separation
    // above 1, the slower speed its word pauses make and why.
    static QString heardSpeedText(int wpm, double effectiveWpm, int separation);

private:
    morse::StandardChoice choice_;
};

}  // namespace ditmora::course
