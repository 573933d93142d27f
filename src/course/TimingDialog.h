#pragma once

#include "morse/StandardSynth.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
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

private:
    morse::StandardChoice choice_;
};

}  // namespace ditmora::course
