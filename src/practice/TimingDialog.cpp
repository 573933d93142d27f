/*
 * Edits a morse::StandardChoice: the effective speed, the spacing and the rise time, each seeded
 * from the choice given. choice() returns a copy of that choice with those three fields read back
 * from the controls. When the parent has the main window's speed and separation boxes, a label
 * shows the speed heard, recomputed whenever the effective speed changes. That label uses the
 * values the two boxes had when the dialog opened.
 */
#include "practice/TimingDialog.h"

#include "practice/SpeedControls.h"
#include "morse/Timing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace ditmora::course {

namespace {

// The spin box's lowest value stands for "the same as Wpm".
constexpr int kSameAsWpm = 4;

}  // namespace

TimingDialog::TimingDialog(const morse::StandardChoice& choice, QWidget* parent)
    : QDialog(parent), choice_(choice)
{
    setObjectName("TimingDialog");
    setWindowTitle(tr("Standard timing"));
    setAccessibleName(tr("Standard timing"));
    auto* form = new QFormLayout(this);
    auto* note = new QLabel(tr("With standard timing on, the main window keys every character with units of "
                               "exactly 1.2 / Wpm seconds; Wpm is the character speed."),
                            this);
    note->setWordWrap(true);
    form->addRow(note);
    SpinEffectiveWpm = new QSpinBox(this);
    SpinEffectiveWpm->setObjectName("SpinEffectiveWpm");
    SpinEffectiveWpm->setAccessibleName(tr("Effective speed in words per minute"));
    // The lowest value shows the special text instead of a number, so 5 is the slowest real
    // effective speed that can be chosen.
    SpinEffectiveWpm->setRange(kSameAsWpm, int(morse::kStandardMaxWpm));
    SpinEffectiveWpm->setSpecialValueText(tr("Same as Wpm"));
    SpinEffectiveWpm->setSuffix(tr(" WPM"));
    // An effective speed of 0 or less opens as "Same as Wpm".
    SpinEffectiveWpm->setValue(choice.effectiveWpm > 0 ? int(choice.effectiveWpm) : kSameAsWpm);
    form->addRow(tr("&Effective speed:"), SpinEffectiveWpm);
    // What is heard with the main window's Speed and Separation: the
    // effective speed set, less any word pause the Separation box adds.
    const auto* speedBox = parent ? parent->findChild<QSpinBox*>("SpinEditSpeed") : nullptr;
    const auto* separationBox = parent ? parent->findChild<QSpinBox*>("SpinEditSeparation") : nullptr;
    LabelHeardSpeed = new QLabel(this);
    LabelHeardSpeed->setObjectName("LabelHeardSpeed");
    LabelHeardSpeed->setTextFormat(Qt::PlainText);
    LabelHeardSpeed->setWordWrap(true);
    if (speedBox && separationBox) {
        const int wpm = speedBox->value();
        const int separation = separationBox->value();
        // wpm and separation are copied once, so later changes in the main window are not
        // followed. The set speed is capped at Wpm: with Wpm 20, an effective speed of 25 counts
        // as 20.
        const auto update = [this, wpm, separation] {
            const double set = SpinEffectiveWpm->value() == kSameAsWpm
                                   ? double(wpm)
                                   : std::min<double>(SpinEffectiveWpm->value(), wpm);
            LabelHeardSpeed->setText(heardSpeedText(wpm, set, separation));
            LabelHeardSpeed->setAccessibleName(LabelHeardSpeed->text());
        };
        update();
        connect(SpinEffectiveWpm, &QSpinBox::valueChanged, this, update);
        form->addRow(LabelHeardSpeed);
    } else {
        LabelHeardSpeed->hide();
    }
    ComboSpacing = makeSpacingCombo(this);
    // Index 1 is Wordsworth. Every other spacing opens at index 0, which choice() reads back as
    // Farnsworth.
    ComboSpacing->setCurrentIndex(choice.spacing == morse::Spacing::Wordsworth ? 1 : 0);
    form->addRow(tr("&Spacing:"), ComboSpacing);
    SpinRiseMs = makeRiseSpin(this);
    SpinRiseMs->setValue(choice.riseMs);
    form->addRow(tr("&Rise time:"), SpinRiseMs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("ButtonsTiming");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// The heard speed has no decimals when it is whole and one decimal otherwise: 15.0 shows as "15"
// and 12.54 as "12.5". A Separation of 1 or less adds no sentence about pauses.
QString TimingDialog::heardSpeedText(int wpm, double effectiveWpm, int separation)
{
    const double heard = morse::heardEffectiveWpm(effectiveWpm, wpm, separation);
    const QString speeds = tr("Heard at %1 WPM characters, %2 WPM effective")
                               .arg(wpm)
                               .arg(QString::number(heard, 'f', heard == std::round(heard) ? 0 : 1));
    if (separation <= 1)
        return speeds + QLatin1Char('.');
    return speeds + tr(": Separation %1 adds a pause to every word.").arg(separation);
}

morse::StandardChoice TimingDialog::choice() const
{
    morse::StandardChoice c = choice_;
    // The special lowest value is returned as 0.0, which the constructor reads back as "Same as
    // Wpm".
    c.effectiveWpm = SpinEffectiveWpm->value() == kSameAsWpm ? 0.0 : SpinEffectiveWpm->value();
    c.spacing = ComboSpacing->currentIndex() == 1 ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth;
    c.riseMs = SpinRiseMs->value();
    return c;
}

}  // namespace ditmora::course
