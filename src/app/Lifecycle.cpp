#include "app/Lifecycle.h"

#include "audio/AudioEngine.h"
#include "audio/SoundControls.h"
#include "common/VersionString.h"
#include "player/ItemPlayer.h"
#include "ui/Display.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QEvent>

namespace ditmora::app {

Lifecycle::Lifecycle(ui::FormMain& form) : QObject(&form), form_(form)
{
    connect(form.Timer3, &QTimer::timeout, this, &Lifecycle::Timer3Timer);
    connect(form.BtnExit, &QPushButton::clicked, this, &Lifecycle::BtnExitClick);
    form.installEventFilter(this);
    FormCreate();
    // The answer countdown's timer runs for the whole life of the window.
    form.Timer4->setEnabled(true);
}

bool Lifecycle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &form_) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            FormActivate();
            break;
        case QEvent::Show:
            // Some platforms (offscreen, a window manager that withholds focus)
            // never activate the window; the first show then starts it instead.
            if (!startupBegun_)
                QMetaObject::invokeMethod(this, &Lifecycle::FormActivate, Qt::QueuedConnection);
            break;
        case QEvent::Close:
            FormClose();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Lifecycle::FormCreate()
{
    DeviceNames = QStringList(qsizetype(form_.audio().deviceCount()));
}

void Lifecycle::FormActivate()
{
    // A modal dialog inside the sequence hands the focus back to the window:
    // that activation must not start the sequence again.
    if (startupBegun_)
        return;
    startupBegun_ = true;

    // 1. The control panel at its normal height.
    form_.display->setPanelHeight(ui::FormMain::NormalPanelHeight);
    // 2. Tone buffer: each character's samples are made and handed to the tone
    //    voice by the synthesis; there is nothing to create up front.
    // 3. Noise output: the engine's noise voice exists with the engine, and the
    //    character player has given it the noise fill.
    // 4. Output device (and, once it exists, the speech worker).
    SetupAudioDevices(false);
    // 5. Settings load from the program folder: not built yet.
    // 6. Pitch from the slider, with its caption.
    form_.soundControls->TrackBarPitchChange();
    // 7. Volume, at the level the slider shows now (the settings may have moved
    //    it), so that what the slider says is what plays from the first sound.
    form_.soundControls->applyVolume();
    // 8. About dialog, shown modally: not built yet.
    // 9. The version in the window caption (and, once the version check exists,
    //    as its latest-known version).
    showVersionCaption();
    // 10. Version check: not built yet.
    // 11. Housekeeping from now on.
    form_.Timer3->setEnabled(true);

    startupDone_ = true;
}

void Lifecycle::showVersionCaption()
{
    form_.setWindowTitle("Ditmora " + QString::fromStdString(versionString()) + " by QX7RTV");
}

void Lifecycle::SetupAudioDevices(bool devicesChanged)
{
    audio::AudioEngine& engine = form_.audio();

    // The headset picture shows when any device up to and including the first
    // one whose name says "head" is present; names after it are not read.
    form_.imgHeadP->hide();
    const int count = engine.deviceCount();
    DeviceNames = QStringList(qsizetype(count));
    for (int i = 0; i < count; ++i) {
        DeviceNames[i] = QString::fromStdString(engine.deviceName(i));
        if (DeviceNames[i].toLower().contains("head")) {
            form_.imgHeadP->show();
            break;
        }
    }
    form_.imgHeadP1->setVisible(form_.imgHeadP->isHidden());

    // Speech worker: created here once the speech engine exists; it will also
    // name the device the voice speaks on, which the tone should follow.

    // Until then the tone follows the system's default output. After a change
    // in the device set it is reopened, so that it lands on whatever the default
    // is now (a device that just appeared, or the one left after a device went
    // away); at start-up only when the default could not be opened before. The
    // rest of a character still sounding would be lost in the switch anyway;
    // stopping it lets the player's wait end at once.
    const bool defaultIsOpen = engine.selectedDevice() == -1 && engine.lastError().empty();
    if (devicesChanged || !defaultIsOpen) {
        if (engine.tone().busy())
            engine.tone().stop();
        engine.selectDevice(-1);
    }
    // The noise restarts with the next character on the new output.
    engine.noise().stopNow();

    // SDL has no name for "the default device"; "default" is what the engine
    // calls it too.
    const int selected = engine.selectedDevice();
    QString deviceName = selected >= 0 ? QString::fromStdString(engine.deviceName(selected)) : QString();
    if (deviceName.isEmpty())
        deviceName = QStringLiteral("default");
    form_.imgHeadP->setToolTip(deviceName);
    form_.imgHeadP1->setToolTip(deviceName);

    // A playback that was running carries on with its next character; there is
    // nothing to start again here.
}

void Lifecycle::Timer3Timer()
{
    // 1. Noise upkeep.
    form_.soundControls->noiseUpkeep();

    // 2. Device watch: a device plugged in or removed changes the count.
    if (form_.audio().deviceCount() != DeviceNames.size()) {
        form_.Timer3->setEnabled(false);
        DeviceNames.clear();
        SetupAudioDevices(true);
        form_.Timer3->setEnabled(true);
    }

    // 3. A failed audio device is reported once.
    form_.soundControls->reportDeviceFailure();

    // 4. Update prompt: not built yet.
}

void Lifecycle::FormClose()
{
    audio::AudioEngine& engine = form_.audio();
    engine.noise().stopNow();
    engine.tone().stop();
    // Every running playback loop and pending wait unwinds at its next test, and
    // a press still waiting for them to unwind is dropped.
    form_.itemPlayer->runs().cancelPending();
    form_.StopRequested = true;
    form_.TimerDone = true;
    // Releasing the toggle lets the self test end itself through its own handlers.
    if (form_.ToggleSelfTest->isChecked())
        form_.ToggleSelfTest->setChecked(false);
    // Settings save to the program folder: not built yet.
}

void Lifecycle::BtnExitClick()
{
    form_.close();
    QApplication::quit();
}

}  // namespace ditmora::app
