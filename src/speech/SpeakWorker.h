#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "speech/SpeechLevel.h"

namespace ditmora::audio {
class SpeechVoice;
}

namespace ditmora::speech {

class EspeakEngine;

// The speech worker: says one text on a thread of its own. Execute synthesises
// the text into the mixer's speech voice, piece by piece, so the first words
// sound while the rest is still being made, then waits until the last sample is
// due and sets the done flag. A retired worker gives up at once: it stops the
// synthesis, and its sentence is cut when the next one begins.
class TSpeak {
public:
    // onDone runs on the worker's thread right after done turns true.
    TSpeak(std::string text, EspeakEngine& engine, audio::SpeechVoice& voice, std::function<void()> onDone);
    // Retires the worker and joins its thread.
    ~TSpeak();
    TSpeak(const TSpeak&) = delete;
    TSpeak& operator=(const TSpeak&) = delete;

    // Runs Execute once on a new thread.
    void Start();
    // False from construction until the thread body has finished.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Stops the synthesis and the wait, and joins the thread.
    void retire();

private:
    void Execute();
    // Accepts the next piece from the engine; false once retired.
    bool takePiece(std::int16_t* samples, int count);
    // Sleeps up to `ms` unless retired meanwhile; false once retired.
    bool sleepUnlessRetired(int ms);

    const std::string text_;
    EspeakEngine& engine_;
    audio::SpeechVoice& voice_;
    std::function<void()> onDone_;

    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool retired_ = false;
    bool heard_ = false;  // a sample above the quiet level has been taken
    SpeechLevel level_;   // of the sentence being said
    std::thread thread_;
};

}  // namespace ditmora::speech
