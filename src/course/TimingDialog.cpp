/*
 * A dialog that edits a StandardChoice. The constructor builds a form loaded from the given
 * choice. choice() returns a copy with the effective speed, spacing and rise time read back from
 * the widgets, and every other field as it was passed in. The spin box's lowest value displays as
 * "Same as Wpm" and reads back as 0.
 */
#include "course/TimingDialog.h"

#include "course/SpeedControls.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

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
    // The lowest value is the special value, so kSameAsWpm itself can never be chosen as an
    // effective speed.
    SpinEffectiveWpm->setRange(kSameAsWpm, int(morse::kStandardMaxWpm));
    SpinEffectiveWpm->setSpecialValueText(tr("Same as Wpm"));
    SpinEffectiveWpm->setSuffix(tr(" WPM"));
    // A stored 0 or less shows as "Same as Wpm". A fractional speed is cut to a whole one by
    // int().
    SpinEffectiveWpm->setValue(choice.effectiveWpm > 0 ? int(choice.effectiveWpm) : kSameAsWpm);
    form->addRow(tr("&Effective speed:"), SpinEffectiveWpm);
    ComboSpacing = makeSpacingCombo(this);
    // Index 1 is Wordsworth and any other index is Farnsworth, the same mapping that choice()
    // reads back.
    ComboSpacing->setCurrentIndex(choice.spacing == morse::Spacing::Wordsworth ? 1 : 0);
    form->addRow(tr("&Spacing:"), ComboSpacing);
    SpinRiseMs = makeRiseSpin(this);
    SpinRiseMs->setValue(choice.riseMs);
    form->addRow(tr("&Rise time:"), SpinRiseMs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("ButtonsTiming");
    // OK and Cancel only close the dialog; the caller reads choice() after it has been accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

morse::StandardChoice TimingDialog::choice() const
{
    // Starts from the choice passed in, so fields this dialog does not edit are returned as given.
    morse::StandardChoice c = choice_;
    // The special value maps back to 0.0, meaning the same as Wpm.
    c.effectiveWpm = SpinEffectiveWpm->value() == kSameAsWpm ? 0.0 : SpinEffectiveWpm->value();
    c.spacing = ComboSpacing->currentIndex() == 1 ? morse::Spacing::Wordsworth : morse::Spacing::Farnsworth;
    c.riseMs = SpinRiseMs->value();
    return c;
}

}  // namespace ditmora::course
