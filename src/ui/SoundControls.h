#pragma once

#include <QObject>
#include <cstdint>

namespace ditmora::ui {

class FormMain;


// The controls that shape the sound: volume, pitch and random pitch, the
// straight-key strength and the noise level, plus the noise part of the
// housekeeping tick and the report of a failed audio device. Every handler reads
// the controls when it runs; the players pick the new values up at the next
// character.
class SoundControls : public QObject {
    Q_OBJECT
public:
    explicit SoundControls(FormMain& form);

    // Same 16-bit level in the low (left) and high (right) half.
    std::uint32_t VolumeLevel = 0xFFF0FFF0u;
    // Pitch position to go back to when random pitch is switched off.
    int SavedPitchPosition = 0;

    // Handlers, public so that code changing a control, the start-up sequence and
    // the housekeeping tick can run them.
    void TrackBarVolumeChange();
    void TrackBarPitchChange();
    void TrackBarPitchClick();
    void ChkRndToneClick();
    void Timer1Timer();
    void TrackBarStraightChange();
    void TrackBarStraightMouseDown(Qt::MouseButton button);
    void SpinEditQRNChange();
    void SpinEditQRNKeyDown(int key);
    void Panel1DblClick();

    // Sets VolumeLevel from the volume slider and hands it to the mixer's master
    // gain, which both the tone and the noise pass through.
    void applyVolume();

    // Noise part of the housekeeping tick: lets the noise drain once playback has
    // stopped, and redraws the gain while the QRN box is above zero.
    void noiseUpkeep();

    // Housekeeping tick: tells the user once when the audio device has failed.
    void reportDeviceFailure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormMain& form_;
};

}  // namespace ditmora::ui
