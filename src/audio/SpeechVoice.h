#pragma once

#include <cstdint>
#include <memory>

#include "audio/AudioEngine.h"

namespace ditmora::audio {

// Plays spoken sentences: 16-bit mono samples at 22050 Hz, handed over in pieces
// from the thread that synthesises them while the first ones already sound.
// Knows nothing of the speech engine; it only places and mixes samples.
//
// A sentence begins no earlier than the end of the last tone placed (unless the
// tone voice is paused), so it never cuts a character's tail. It counts as
// sounding until its last sample is due: a tone run after that starts after it.
class SpeechVoice {
public:
    explicit SpeechVoice(AudioEngine::Impl& engine);
    ~SpeechVoice();

    // Starts a new sentence. Any thread; only one sentence is synthesised at a
    // time. What is left of a sentence still sounding is cut off.
    void begin();
    // Adds the next samples of the sentence.
    void append(const std::int16_t* samples, int count);
    // The sentence holds all it will get.
    void finish();
    // Silences every sentence at once.
    void stop();

    // True from begin() until finish() and the last sample is due.
    bool sounding() const;
    // Milliseconds until sounding() turns false once the sentence is complete;
    // 0 when it is not sounding.
    int msUntilQuiet() const;
    // How far the synthesised samples reach beyond the due position, in ms.
    int msAhead() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace ditmora::audio
