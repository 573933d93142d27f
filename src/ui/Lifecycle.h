#pragma once

#include <QObject>
#include <QStringList>

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::app {

// The main window's frame: what happens when it is created, the start-up
// sequence on its first activation, the housekeeping tick and the shutdown when
// it closes.
class Lifecycle : public QObject {
    Q_OBJECT
public:
    // Runs the creation part at once and watches the window for its first
    // activation and for its close.
    explicit Lifecycle(ui::FormMain& form);

    // Names of the output devices, index = device number. Its length is what the
    // device watch compares with the engine's current device count.
    QStringList DeviceNames;

    void FormCreate();
    // The start-up sequence; runs once, on the first activation (or first show,
    // for platforms that never activate a window).
    void FormActivate();
    bool startupDone() const { return startupDone_; }
    // Picks the output device and shows whether a headset is in use.
    // devicesChanged: the device watch saw devices come or go.
    void SetupAudioDevices(bool devicesChanged);
    // Housekeeping once start-up has finished: every 30 ms while there is
    // noise to shape, every 250 ms while the noise level is 0.
    void Timer3Timer();
    // The tick's pace for the noise level now set.
    void paceHousekeeping();
    void FormClose();
    void BtnExitClick();
    // A close asked for from outside (a termination signal): as Exit, but not
    // before the start-up has read the settings, so that the close writes back
    // what the user had rather than skipping the save.
    void closeOnRequest();
    // Shows the About dialog, when the program has one.
    void BtnInfoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showVersionCaption();

    ui::FormMain& form_;
    bool startupBegun_ = false;
    bool startupDone_ = false;
    // A window can see more than one close event (a signal during the close);
    // the settings are written once.
    bool settingsLoaded_ = false;
    bool settingsSaved_ = false;
    bool closeRequested_ = false;
};

}  // namespace ditmora::app
