#pragma once

class QComboBox;
class QDoubleSpinBox;
class QWidget;

namespace ditmora::course {

// The standard keying controls that the course window and the main window's
// timing dialog both show, alike in name, range and wording.
// Farnsworth (index 0) or Wordsworth (index 1).
QComboBox* makeSpacingCombo(QWidget* parent);
// The rise time of each tone, in milliseconds.
QDoubleSpinBox* makeRiseSpin(QWidget* parent);

}  // namespace ditmora::course
