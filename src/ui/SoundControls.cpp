#include "ui/SoundControls.h"

#include "audio/AudioEngine.h"
#include "audio/NoiseFill.h"
#include "audio/VolumeLevel.h"
#include "common/Random.h"
#include "ui/FormMain.h"
#include "widgets/Messages.h"
#include "ui/MouseHook.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <string>

namespace ditmora::ui {

namespace {

constexpr int kLowestPitch = 450;
constexpr int kPitchStep = 50;
constexpr int kRandomPitchPositions = 10;  // 0..9: the top position is never drawn

}  // namespace

SoundControls::SoundControls(FormMain& form) : QObject(&form), form_(form)
{
    connect(form.TrackBarVolume, &QSlider::valueChanged, this, &SoundControls::TrackBarVolumeChange);
    connect(form.TrackBarPitch, &QSlider::valueChanged, this, &SoundControls::TrackBarPitchChange);
    connect(form.ChkRndTone, &QCheckBox::toggled, this, &SoundControls::ChkRndToneClick);
    connect(form.Timer1, &QTimer::timeout, this, &SoundControls::Timer1Timer);
    connect(form.TrackBarStraight, &QSlider::valueChanged, this, &SoundControls::TrackBarStraightChange);
    connect(form.SpinEditQRN, &QSpinBox::valueChanged, this, &SoundControls::SpinEditQRNChange);

    // Touching the pitch slider takes the pitch back from the random tick.
    onMouseEvent(form.TrackBarPitch, QEvent::MouseButtonPress, [this](QEvent* e) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            TrackBarPitchClick();
    });
    onMouseEvent(form.TrackBarStraight, QEvent::MouseButtonPress,
                     [this](QEvent* e) { TrackBarStraightMouseDown(static_cast<QMouseEvent*>(e)->button()); });
    onMouseEvent(form.Panel1, QEvent::MouseButtonDblClick, [this](QEvent*) { Panel1DblClick(); });

    // Escape reaches the spin box, or its editor when that has the focus.
    form.SpinEditQRN->installEventFilter(this);
    if (auto* editor = form.SpinEditQRN->findChild<QLineEdit*>())
        editor->installEventFilter(this);
}

bool SoundControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        SpinEditQRNKeyDown(Qt::Key_Escape);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SoundControls::applyVolume()
{
    VolumeLevel = audio::VolumeLevelForPosition(form_.TrackBarVolume->value());
    // The mixer keeps the gain whether a device, the silent clock or nothing is
    // open yet, so there is no case in which the level cannot be applied.
    form_.audio().setMasterGain(audio::leftLevel(VolumeLevel), audio::rightLevel(VolumeLevel));
}

void SoundControls::TrackBarVolumeChange()
{
    applyVolume();
    form_.Setfocusontext();
}

void SoundControls::TrackBarPitchChange()
{
    form_.ToneFrequency = kLowestPitch + kPitchStep * form_.TrackBarPitch->value();
    const QString frequency = QString::number(form_.ToneFrequency);
    form_.TrackBarPitch->setToolTip(tr("%1 Hz").arg(frequency));
    form_.GroupBoxTone->setTitle(tr("Pitch %1 Hz").arg(frequency));
    form_.Setfocusontext();
}

void SoundControls::TrackBarPitchClick()
{
    form_.ChkRndTone->setChecked(false);
}

void SoundControls::ChkRndToneClick()
{
    if (form_.ChkRndTone->isChecked())
        SavedPitchPosition = form_.TrackBarPitch->value();
    else
        form_.TrackBarPitch->setValue(SavedPitchPosition);
    form_.Setfocusontext();
}

void SoundControls::Timer1Timer()
{
    if (form_.ChkRndTone->isChecked())
        form_.TrackBarPitch->setValue(Random::shared()(kRandomPitchPositions));
}

void SoundControls::TrackBarStraightChange()
{
    const int position = form_.TrackBarStraight->value();
    form_.GroupBoxVerticalKey->setTitle(position > 0 ? tr("Straight mode %1").arg(position)
                                                     : tr("Straight mode OFF"));
}

void SoundControls::TrackBarStraightMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        form_.TrackBarStraight->setValue(0);
}

void SoundControls::SpinEditQRNChange()
{
    form_.NoiseGain = audio::NoiseGainForLevel(form_.SpinEditQRN->value());
    form_.Setfocusontext();
}

void SoundControls::SpinEditQRNKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        form_.SpinEditQRN->setValue(0);
}

void SoundControls::Panel1DblClick()
{
    form_.SpinEditQRN->setValue(0);
}

void SoundControls::noiseUpkeep()
{
    audio::NoiseVoice& noise = form_.audio().noise();
    if (form_.StopRequested && noise.active())
        noise.stopAfterQueued();
    const int q = form_.SpinEditQRN->value();
    if (q > 0)
        form_.NoiseGain = audio::DrawNoiseGain(q, Random::shared());
}

void SoundControls::reportDeviceFailure()
{
    std::string reason;
    if (!form_.audio().takeDeviceFailure(&reason))
        return;
    // The housekeeping tick rests while the message is up, so that it does not
    // run nested inside the message box's own loop.
    const bool ticking = form_.Timer3->enabled();
    form_.Timer3->setEnabled(false);
    showMessage(&form_, tr("Please restart the application: %1").arg(QString::fromStdString(reason)));
    form_.Timer3->setEnabled(ticking);
}

}  // namespace ditmora::ui
