/*
 * Builds the keying widgets that are shared between windows: a choice of how gaps are stretched
 * and a rise-time spin box. Each has a fixed object name, an accessible name and translated
 * wording, and each is a new widget owned by the given parent.
 */
#include "practice/SpeedControls.h"

#include "morse/StandardSynth.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>

namespace ditmora::course {

namespace {

// The texts of this file, translated under one context.
struct SpeedControlsText {
    Q_DECLARE_TR_FUNCTIONS(SpeedControls)
};

}  // namespace

QComboBox* makeSpacingCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName("ComboSpacing");
    combo->setAccessibleName(SpeedControlsText::tr("How the gaps are stretched"));
    combo->addItem(SpeedControlsText::tr("Farnsworth (character and word gaps)"));
    combo->addItem(SpeedControlsText::tr("Wordsworth (word gaps only)"));
    return combo;
}

QDoubleSpinBox* makeRiseSpin(QWidget* parent)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName("SpinRiseMs");
    spin->setAccessibleName(SpeedControlsText::tr("Rise time of each tone in milliseconds"));
    // The bounds come from the synth's constants, so the box cannot offer a rise time outside
    // them.
    spin->setRange(morse::kMinRiseMs, morse::kMaxRiseMs);
    // One decimal place with half-millisecond steps, so each arrow press moves the value by 0.5
    // ms.
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(SpeedControlsText::tr(" ms"));
    return spin;
}

}  // namespace ditmora::course
