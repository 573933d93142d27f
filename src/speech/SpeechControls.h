#pragma once

class QString;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::speech {

// What the spoken names read and call in the window that hosts them.
class SpeechControls {
public:
    virtual audio::AudioEngine& audio() = 0;
    // Shows the output the sound plays on: a headset, or else a loudspeaker,
    // with the device's name as the driver reports it.
    virtual void showOutputDevice(bool headset, const QString& deviceName) = 0;
    // A stop was asked for, or nothing plays.
    virtual bool stopRequested() const = 0;
    // Returns once what the tone voice still has to play has been heard.
    virtual void waitUntilToneHeard() = 0;
    // Gives the self-test answer box the keyboard focus when it can take it.
    virtual void focusAnswerBox() = 0;

protected:
    ~SpeechControls() = default;
};

}  // namespace ditmora::speech
