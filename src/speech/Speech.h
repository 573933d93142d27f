#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace ditmora::audio {
class SpeechVoice;
}

namespace ditmora::speech {

class EspeakEngine;
class SpeechControls;
class TSpeak;

// Spoken character names. SpeakText returns once the text has been heard, after
// at most 5 s, or at a stop request; tones and noise are paused meanwhile.
// Without a speech engine (available() is false) nothing waits for speech, and
// the window disables "Voice".
class Speech : public QObject {
    Q_OBJECT
public:
    Speech(SpeechControls& controls, QObject* parent);
    ~Speech() override;

    void SpeakText(const QString& text);
    // "Voice" was switched on or off.
    void chkVoiceClick(bool voiceOn);
    // False when no speech engine could be started here.
    bool available() const;

    // Picks the output device and has the window show whether a headset is in use; refills
    // DeviceNames. devicesChanged: the device watch saw devices come or go.
    void SetupAudioDevices(QStringList& DeviceNames, bool devicesChanged);
    // The name of the device the speech (and so every sound) plays on.
    QString AudioOutputName() const;

private:
    // Retires the current worker and starts a new one with `text`.
    void startWorker(const QString& text);
    bool workerDone() const;

    SpeechControls& controls_;
    EspeakEngine& engine_;
    audio::SpeechVoice& voice_;
    // The one current worker (SpeechWorker); empty until the first device set-up.
    std::unique_ptr<TSpeak> worker_;
};

}  // namespace ditmora::speech
