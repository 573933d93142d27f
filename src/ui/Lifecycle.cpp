#include "ui/Lifecycle.h"

#include "settings/DataFolder.h"
#include "ui/Settings.h"
#include "audio/AudioEngine.h"
#include "ui/SoundControls.h"
#include "common/VersionString.h"
#include "player/ItemPlayer.h"
#include "speech/Speech.h"
#include "ui/Display.h"
#include "ui/FormMain.h"
#include "ui/FrmInfo.h"
#include "practice/PracticeMenu.h"
#include "update/Updater.h"

#include <QApplication>
#include <QEvent>

namespace ditmora::app {

Lifecycle::Lifecycle(ui::FormMain& form) : QObject(&form), form_(form)
{
    connect(form.Timer3, &QTimer::timeout, this, &Lifecycle::Timer3Timer);
    connect(form.SpinEditQRN, &QSpinBox::valueChanged, this, &Lifecycle::paceHousekeeping);
    connect(form.BtnExit, &QPushButton::clicked, this, &Lifecycle::BtnExitClick);
    connect(form.BtnInfo, &QPushButton::clicked, this, &Lifecycle::BtnInfoClick);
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
    // 4. Output device and speech worker.
    SetupAudioDevices(false);
    // 5. Settings, when the program's folder is usable; otherwise the controls
    //    keep their design-time values, quietly.
    if (const QString folder = ProgramFolder(); !folder.isEmpty())
        LoadSettings(form_, settingsPath(folder));
    settingsLoaded_ = true;
    if (closeRequested_) {
        BtnExitClick();
        return;
    }
    // 6. Pitch from the slider, with its caption.
    form_.soundControls->TrackBarPitchChange();
    // 7. Volume, at the level the slider shows now (the settings may have moved
    //    it), so that what the slider says is what plays from the first sound.
    form_.soundControls->applyVolume();
    // 8. About dialog, shown modally: the start-up goes on once it is closed.
    BtnInfoClick();
    // 9. The version in the window caption, and as the latest one known.
    showVersionCaption();
    if (update::Updater* updater = form_.updater) {
        updater->LatestVersion = versionString();
        // 10. Version check.
        updater->NewVersionAvailable = updater->CheckForNewVersion(versionString());
    }
    // 11. Housekeeping from now on.
    paceHousekeeping();
    form_.Timer3->setEnabled(true);

    startupDone_ = true;
}

void Lifecycle::showVersionCaption()
{
    form_.setWindowTitle(tr("Ditmora %1 by QX7RTV").arg(QString::fromStdString(versionString())));
}

void Lifecycle::SetupAudioDevices(bool devicesChanged)
{
    // The device set-up belongs with the speech: the speech names the device
    // that every sound plays on.
    form_.speech->SetupAudioDevices(DeviceNames, devicesChanged);
}

namespace {

constexpr int kNoiseTickMs = 30;
constexpr int kQuietTickMs = 250;

}  // namespace

void Lifecycle::paceHousekeeping()
{
    // The 30 ms rhythm is the texture of the static: each tick draws a new gain
    // for the next noise buffer. At level 0 there is no gain to draw, and the
    // rest of the tick (the silent noise wound down after a stop, a device
    // plugged in, the update prompt) is as timely at 250 ms. A slower tick is
    // what lets a test waiting for an answer, or an idle window, sleep: at 30 ms
    // the tick alone woke the program 33 times a second.
    const int interval = form_.SpinEditQRN->value() > 0 ? kNoiseTickMs : kQuietTickMs;
    if (form_.Timer3->interval() != interval)
        form_.Timer3->setInterval(interval);  // a running timer restarts at the new pace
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

    // 4. Update prompt, once: the flag is cleared whatever the answer.
    update::Updater* updater = form_.updater;
    if (updater && updater->NewVersionAvailable) {
        form_.Timer3->setEnabled(false);
        updater->askToUpdate();
        updater->NewVersionAvailable = false;
        form_.Timer3->setEnabled(true);
    }
}

void Lifecycle::FormClose()
{
    // The learning windows go with the main window: left open they would keep
    // the program running without its main window, and a course window could
    // still start a session.
    if (form_.practiceMenu)
        form_.practiceMenu->closeLearningWindows();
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
    // The self test has given back the user's own Repeat, Separation and
    // Confuse values by now, so those are what is stored. A file that cannot be
    // replaced keeps its old content; closing goes on regardless.
    // A window closed before its settings were loaded shows design-time values:
    // writing those would wipe the user's file.
    if (settingsLoaded_ && !settingsSaved_) {
        settingsSaved_ = true;
        if (const QString folder = ProgramFolder(); !folder.isEmpty())
            SaveSettings(form_, settingsPath(folder));
    }
    // Closing the main window ends the program, whatever other window is left
    // (a dialog of a learning window, a window the platform keeps hidden).
    QApplication::quit();
}

void Lifecycle::BtnExitClick()
{
    form_.close();
    QApplication::quit();
}

void Lifecycle::closeOnRequest()
{
    if (!settingsLoaded_) {
        closeRequested_ = true;  // the start-up closes once the settings are in
        return;
    }
    BtnExitClick();
}

void Lifecycle::BtnInfoClick()
{
    if (form_.frmInfo)
        form_.frmInfo->exec();
}

}  // namespace ditmora::app
