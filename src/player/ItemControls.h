#pragma once

#include <QString>

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::player {

class SelectionList;
class StepScheduler;

// What the item player reads and calls: the repeat and pause options, the big
// display, the pause timer and the playing state. Everything is read when it is
// needed, never kept, so a change made while an item plays takes effect at the
// next character.
class ItemControls {
public:
    virtual ~ItemControls() = default;

    virtual audio::AudioEngine& engine() = 0;
    virtual StepScheduler& steps() = 0;
    // The Stop flag: set while nothing plays or once a stop was asked for.
    virtual bool stopRequested() const = 0;
    virtual void setStopRequested(bool stop) = 0;

    // --- Options ---------------------------------------------------------------
    virtual int speedWpm() const = 0;
    virtual int repeatCount() const = 0;
    // "Each Char" repeats every character; "Whole Text" repeats the item.
    virtual bool repeatEachChar() const = 0;
    virtual bool repeatWholeText() const = 0;
    virtual int separation() const = 0;
    virtual bool voiceOn() const = 0;
    virtual bool selfTestOn() const = 0;
    virtual bool fullScreen() const = 0;
    virtual QString typedText() const = 0;
    virtual const SelectionList& customList() const = 0;

    // --- The big display (each step takes effect as what follows is heard) ---
    virtual void clearCaption() = 0;
    virtual void revealDisplay() = 0;
    virtual void collapsePanel() = 0;
    virtual void resetFont() = 0;
    virtual void showCharacter(const QString& upper, int lengthBytes, int ch, bool showWhole) = 0;
    virtual void afterCharacter(int ch) = 0;
    virtual void showMeaning(const QString& text, bool show) = 0;
    // Brings a shrunken control panel back to its normal height.
    virtual void restorePanel() = 0;

    // --- The pause timer, shared with the answer timeout ----------------------
    virtual bool pauseDone() const = 0;
    virtual void setPauseDone(bool done) = 0;
    virtual void setPauseTimeout(int ms) = 0;
    virtual void setPauseTimerRunning(bool on) = 0;
    // The random-pitch timer runs while items play.
    virtual void setPitchTimerRunning(bool on) = 0;

    // --- Calls -----------------------------------------------------------------
    virtual void speak(const QString& text) = 0;
    // In a self test: takes the answer to the item just heard.
    virtual void takeAnswer(const QString& item, bool shownWhole) = 0;
    virtual void showStatus(const QString& text) = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void focusAnswerBox() = 0;
    // The Stop button: lit while something plays.
    virtual bool stopEnabled() const = 0;
    virtual void setStopEnabled(bool enabled) = 0;
    virtual void setPlayButtonsEnabled(bool enabled) = 0;
    // The random sets' "Custom" box, and the custom manager's panel.
    virtual void setRandomCustomChecked(bool checked) = 0;
    virtual void setRandomCustomEnabled(bool enabled) = 0;
    virtual void hideCustomPanel() = 0;
    // After a stop: the big display, the dit-dah and meaning lines emptied, the
    // Stop button's colour matched to its state, the repeat mode free again.
    virtual void clearAfterStop() = 0;
};

}  // namespace ditmora::player
