#include "practice/SpeedControls.h"

#include "morse/StandardSynth.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>

namespace ditmora::course {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ditmora::course::SpeedControls", text);
}

}  // namespace

QComboBox* makeSpacingCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName("ComboSpacing");
    combo->setAccessibleName(tr("How the gaps are stretched"));
    combo->addItem(tr("Farnsworth (character and word gaps)"));
    combo->addItem(tr("Wordsworth (word gaps only)"));
    return combo;
}

QDoubleSpinBox* makeRiseSpin(QWidget* parent)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName("SpinRiseMs");
    spin->setAccessibleName(tr("Rise time of each tone in milliseconds"));
    spin->setRange(morse::kMinRiseMs, morse::kMaxRiseMs);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(tr(" ms"));
    return spin;
}

}  // namespace ditmora::course
