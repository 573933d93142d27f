#pragma once

#include "common/Random.h"
#include "morse/StandardSynth.h"
#include "player/SetScript.h"
#include "render/RenderSettings.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>

namespace ditmora::render {

class RenderMixer;
class SpeechSource;

// Renders items the way the window's item player plays them: the same
// characters, the same word spaces, pauses and repeats to the sample, the same
// spoken names, but on a render's timeline instead of the sound device's clock.
// The set players switch the repeat mode per item; setEachChar() does that here.
//
// With standard timing the characters come from the standard keyer instead, as
// the window's character player has them: the keyer's character and word gaps,
// with the players' pauses and spoken sentences placed between its pieces.
class ItemRenderer {
public:
    ItemRenderer(const RenderSettings& settings, RenderMixer& mixer, SpeechSource& speech,
                 const std::atomic<bool>* cancel = nullptr);

    void setEachChar(bool eachChar) { eachChar_ = eachChar; }

    // "Play text": the repeats of a text, in the current repeat mode.
    void playText(const QString& text);
    // One item, character after character (the player's PlayItem).
    void playItem(const QString& text, bool showWhole);

    // An item too long to hold (a whole book) in pieces: begin, the bytes of the
    // upper-cased text in any number of pieces, end. The same sound as playItem.
    void beginItem();
    void itemBytes(const QByteArray& upper);
    void endItem();
    // The pause between repeats of a text (after endItem() in whole-text mode).
    void textGap();

    // Standard keying only: characters keyed one after another as a course
    // session keys them (a space a word gap, no pauses of the players).
    void keyText(const QByteArray& upper);
    void wordSpace();

    // A pause of `ms` milliseconds of silence.
    void pause(std::int64_t ms);
    // The end of the render: with standard keying, the gap after the last character.
    void finish();
    // Says a text (nothing without a speech engine).
    void say(const QString& text);
    // With spoken answers on: the pause, then the item said.
    void answer(const QString& item);

    // Whether anything has sounded yet: a keyed character or a spoken text.
    bool keyedAny() const { return keyed_; }

    // Cancelled, or the file could not take more.
    bool stopped() const;
    std::int64_t frames() const;
    // The speeds standard keying keys at (held to the keyer's range).
    morse::StandardSpeed standardSpeed() const;
    Random& random() { return rng_; }
    const RenderSettings& settings() const { return settings_; }

private:
    int unitNow() const;
    bool speaksNames() const { return settings_.speakNames; }
    void playMorseChar(int ch, std::int64_t unit);
    void playByte(int byte);
    void followPitch();
    void silence(std::int64_t frames);
    // The gap between items or between repeats of a text.
    void itemGap(std::int64_t classicMs);

    const RenderSettings settings_;
    RenderMixer& mixer_;
    SpeechSource& speech_;
    const std::atomic<bool>* cancel_;
    Random rng_;
    bool eachChar_;
    int frequency_;
    std::int64_t nextPitchFrame_ = 0;
    int pause_ = 0;  // the pause of the item being played
    std::optional<morse::StandardKeyer> keyer_;
    bool keyed_ = false;
};

// The renderer as the sink of a script: the items written as samples, until
// the render's length is reached (the item playing then is finished).
class ItemRendererSink : public player::SetSink {
public:
    explicit ItemRendererSink(ItemRenderer& renderer,
                              std::int64_t limitFrames = std::numeric_limits<std::int64_t>::max())
        : r_(renderer), limitFrames_(limitFrames)
    {
    }
    bool stopped() const override { return r_.stopped() || r_.frames() >= limitFrames_; }
    void setEachChar(bool eachChar) override { r_.setEachChar(eachChar); }
    void playItem(const QString& text) override { r_.playItem(text, false); }
    void playText(const QString& text) override { r_.playText(text); }
    void playDistractor(const QString& group) override { r_.playText(group); }
    void answer(const QString& item) override { r_.answer(item); }
    void nothingChosen(const char*) override {}

private:
    ItemRenderer& r_;
    std::int64_t limitFrames_;
};

}  // namespace ditmora::render
