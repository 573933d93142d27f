#pragma once

#include "morse/MorseTable.h"

#include <QObject>
#include <cstdint>

class QTimer;

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

// Sounds one character: the word-space wait, the straight-key lengths, the noise
// start, the synthesis and the play step that waits until the buffer is heard.
class CharPlayer : public QObject {
    Q_OBJECT
public:
    explicit CharPlayer(ui::FormMain& form);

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

private:

    ui::FormMain& form_;
    QTimer* safetyNet_;
};

}  // namespace ditmora::player
