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
    // The word-space wait: lets the message loop run once, then blocks without
    // handling messages until ms milliseconds have passed since the call. Unlike a
    // timer pause it is exact to well under a millisecond.
    void BusyWait(std::int64_t ms);

    // Blocks in the event loop until the tone voice is idle or a stop is requested.
    void waitWhileToneBusy();

private:

    ui::FormMain& form_;
    QTimer* safetyNet_;
};

}  // namespace ditmora::player
