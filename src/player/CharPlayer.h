#pragma once

#include "morse/MorseTable.h"
#include "morse/StandardSynth.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QTimer;

namespace ditmora::player {

class CharControls;

// Sounds one character: the word-space wait, the straight-key lengths, the noise
// start, the synthesis and the play step that waits until the buffer is heard.
class CharPlayer : public QObject {
    Q_OBJECT
public:
    CharPlayer(CharControls& controls, QObject* parent);

    // ch: upper-cased code, 32 for a space, 0 for a character without a code.
    void PlayMorseChar(int ch, std::int64_t unit);
    void GenerateTone(int frequency, std::int64_t unit, int dotMul, int dashMul, morse::MorseWord word);
    // The word-space wait: lets the message loop run once, then places ms
    // milliseconds of silence on the sound clock and waits for the player's turn.
    void BusyWait(std::int64_t ms);

    // Places ms milliseconds of silence on the sound clock (not after a stop
    // request) and waits for the player's turn: the pause is exact to the sample
    // however late this thread is, by less than the look-ahead.
    void pauseOnClock(std::int64_t ms);
    // Blocks in the event loop until it is time to place what follows (the tone
    // voice no longer busy) or a stop is requested.
    void waitForTurn();
    // Blocks in the event loop until everything placed so far has been heard and
    // its display steps have run, or a stop is requested.
    void waitUntilHeard();

    // With standard timing on, every character sounds through the standard
    // keying synthesis at the speed box's Wpm as character speed; the pauses of
    // the players (separation, item gaps) are added to its gaps as they are.
    void setStandardTiming(const morse::StandardChoice& choice);
    const morse::StandardChoice& standardTiming() const { return standard_; }

private:
    void playStandard(int ch);
    morse::StandardKeyer& keyerNow();
    // The dit-dah line shows `caption` while the frames from..to are heard.
    void showDitDahWhileHeard(std::int64_t from, std::int64_t to, const QString& caption, bool visible);

    CharControls& controls_;
    QTimer* safetyNet_;
    morse::StandardChoice standard_;
    // The running keyer and what it was made for; remade when the speed, pitch or
    // timing changes.
    std::unique_ptr<morse::StandardKeyer> keyer_;
    morse::StandardSpeed keyerSpeed_;
    morse::SynthOptions keyerOptions_;
    std::int64_t keyerEnd_ = -1;  // where its last piece ended on the clock
};

}  // namespace ditmora::player
