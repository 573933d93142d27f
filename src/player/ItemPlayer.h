#pragma once

#include "player/RunGate.h"

#include <QObject>
#include <QString>

namespace ditmora::player {

class CharPlayer;
class ItemControls;

// Plays "items" (a typed text, a phrase, a word of a file, a set member): the
// repeat modes, the display of each character, the pauses, and the one routine
// that stops and resets everything. Options are read from the controls at the
// moment they are needed, so a change made while an item plays takes effect at
// the next character.
class ItemPlayer : public QObject {
    Q_OBJECT
public:
    ItemPlayer(ItemControls& controls, CharPlayer& chars, QObject* parent);

    void PlayText(const QString& text);
    void PlayItem(const QString& text, bool ShowWhole);
    // Sounds the coded characters of a text, nothing shown; returns once heard.
    void PlayPlain(const QString& text);
    // The pause: ms of silence placed on the sound clock after what was placed
    // before. Returns when it is time to place what follows (a look-ahead before
    // the pause ends as heard), at once when that moment has passed or ms <= 0.
    void TimedWait(int ms);
    void StopPlayback();
    void SetPlayingState(bool playing);
    // Returns once everything placed on the sound clock so far has been heard, or
    // at a stop request. What follows a sound (an answer prompt, speech) waits here.
    void WaitUntilHeard();

    void BtnPlayTextClick();
    void BtnStopClick();

    // Every press that starts a playback goes through here, so that a press
    // during playback replaces the run instead of nesting inside it.
    RunGate& runs() { return runs_; }

private:
    bool wholeTextMode() const;
    // "Voice" is on and the self test is off.
    bool speaksNames() const;
    int unitNow() const;
    void playTypedText();

    ItemControls& controls_;
    CharPlayer& chars_;
    RunGate runs_{[this] { StopPlayback(); }};
};

}  // namespace ditmora::player
