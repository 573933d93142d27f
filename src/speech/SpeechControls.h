#pragma once

class QCheckBox;
class QLabel;

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::speech {

// What the spoken names read and call in the window that hosts them. Every
// control is read when it is needed, so a change shows at once.
class SpeechControls {
public:
    virtual audio::AudioEngine& audio() = 0;
    // "Voice": the names are spoken while it is checked.
    virtual QCheckBox* voiceCheck() = 0;
    // The headset picture and the loudspeaker picture shown instead of it.
    virtual QLabel* headsetPicture() = 0;
    virtual QLabel* speakerPicture() = 0;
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
