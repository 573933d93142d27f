#include "speech/Speech.h"

#include "audio/AudioEngine.h"
#include "speech/DeviceChoice.h"
#include "speech/SpeechControls.h"

namespace ditmora::speech {

QString Speech::AudioOutputName() const
{
    // Speech plays through the mixer, so the device it speaks on is the one the
    // mixer plays on.
    return QString::fromStdString(controls_.audio().outputName());
}

void Speech::SetupAudioDevices(QStringList& DeviceNames, bool devicesChanged)
{
    audio::AudioEngine& engine = controls_.audio();

    // 1.-4. A headset is in use when a device up to and including the first one
    //       whose name says "head" is present; names after it are not read.
    QStringList reported;
    for (int i = 0; i < engine.deviceCount(); ++i)
        reported << QString::fromStdString(engine.deviceName(i));
    const DeviceScan scan = scanDevices(reported);
    DeviceNames = scan.names;

    // 5. The rest of a character still sounding would be lost in a switch of
    //    device anyway; stopping it lets the player's wait end at once.
    const bool toneWasBusy = engine.tone().busy();
    if (toneWasBusy)
        engine.tone().stop();

    // 6. The speech, and with it every sound, follows the system's default output.
    //    After a change in the device set the mixer is reopened on whatever the
    //    default is now (a device that just appeared, or the one left after a
    //    device went away); at start-up only when the default could not be
    //    opened before. A new, empty worker retires a sentence still sounding.
    const bool defaultIsOpen = engine.selectedDevice() == -1 && engine.lastError().empty();
    if (devicesChanged || !defaultIsOpen)
        engine.selectDevice(-1);
    startWorker(QString());

    // 7. Which of the recorded devices that is.
    const QString outputName = AudioOutputName();
    const int index = matchOutput(DeviceNames, outputName);

    // 8. Nothing to select: tone, noise and speech share the one output, which
    //    already plays on that device. When no recorded name matches (a driver
    //    that does not name its default, or a default listed after the headset)
    //    the output stays where it is rather than moving to the last device.

    // 9. The noise restarts with the next character on the new output.
    engine.noise().stopNow();

    // 10. The window shows the headset or the loudspeaker, named as the driver
    //     reports the device; SDL has no name for "the default device" on some
    //     drivers, and "default" is what it is then.
    QString deviceName = index >= 0 ? reported[index] : outputName;
    if (deviceName.isEmpty())
        deviceName = QStringLiteral("default");
    controls_.showOutputDevice(scan.headset, deviceName);

    // 11. Something is playing: the character that step 5 cut off plays again,
    //     whole, on the new output, and the player carries on after it. (When
    //     nothing was cut off there is nothing to play again: a character already
    //     heard is not repeated.)
    if (toneWasBusy && !controls_.stopRequested())
        engine.tone().runAgain();
}

}  // namespace ditmora::speech
