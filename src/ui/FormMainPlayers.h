/*
 * Adapts the main window to the four player interfaces it inherits, so the character, item and set
 * players and the text-file code can read settings and drive the display without knowing the
 * window. Each override is declared here and works through form_, the window passed to the
 * constructor, which is held by reference and not owned. The object also owns a WindowSetInputs
 * and hands it out through setInputs() as the players' SetInputs.
 */
#pragma once

#include "player/CharControls.h"
#include "player/ItemControls.h"
#include "player/SetControls.h"
#include "player/TextControls.h"
#include "ui/WindowSetInputs.h"

#include <QObject>

namespace ditmora::ui {

// Only a reference to the window is kept, so a forward declaration is enough here.
class FormMain;

// The main window as the players see it: each value read from its control at
// the moment a player asks, each call made on the control that shows it.
class FormMainPlayers : public QObject,
                        public player::CharControls,
                        public player::ItemControls,
                        public player::SetControls,
                        public player::TextControls {
    Q_OBJECT
public:
    // The window is bound by reference for the object's whole life, so it must outlive this
    // object.
    explicit FormMainPlayers(FormMain& form);

    // The reference points into this object and stays valid only while it lives; each call returns
    // the same inputs_.
    player::SetInputs& setInputs() { return inputs_; }

    // --- Shared by the players ------------------------------------------------------
    audio::AudioEngine& engine() override;
    player::StepScheduler& steps() override;
    bool stopRequested() const override;
    void setStopRequested(bool stop) override;
    int speedWpm() const override;
    const player::SelectionList& customList() const override;
    void setRandomCustomChecked(bool checked) override;
    void setRandomCustomEnabled(bool enabled) override;
    void hideCustomPanel() override;
    void showStatus(const QString& text) override;
    void showMessage(const QString& text) override;
    void showMeaning(const QString& text, bool show) override;
    void focusAnswerBox() override;
    void setStartTestOn(bool on) override;

    // --- The character player ---------------------------------------------------------
    int toneFrequency() const override;
    double noiseGain() const override;
    int straightKeyWeight() const override;
    int noiseLevel() const override;
    bool ditDahWanted() const override;
    void showDitDah(const QString& caption, bool visible) override;
    void hideDitDah() override;

    // --- The item player --------------------------------------------------------------
    int repeatCount() const override;
    bool repeatEachChar() const override;
    bool repeatWholeText() const override;
    int separation() const override;
    bool voiceOn() const override;
    bool selfTestOn() const override;
    bool fullScreen() const override;
    QString typedText() const override;
    void clearCaption() override;
    void revealDisplay() override;
    void collapsePanel() override;
    void resetFont() override;
    void showCharacter(const QString& upper, int lengthBytes, int ch, bool showWhole) override;
    void afterCharacter(int ch) override;
    void restorePanel() override;
    bool pauseDone() const override;
    void setPauseDone(bool done) override;
    void setPauseTimeout(int ms) override;
    void setPauseTimerRunning(bool on) override;
    void setPitchTimerRunning(bool on) override;
    void speak(const QString& text) override;
    void takeAnswer(const QString& item, bool shownWhole) override;
    bool stopEnabled() const override;
    void setStopEnabled(bool enabled) override;
    void setPlayButtonsEnabled(bool enabled) override;
    void clearAfterStop() override;

    // --- The set players ----------------------------------------------------------------
    player::SetSource setSource() const override;
    void showSetPanel(player::SetSource source) override;
    void setSourceHints(const QString& startTest, const QString& playSet) override;
    bool startTestOn() const override;
    void setRepeatModeEnabled(bool enabled) override;
    void setRepeatEachChar(bool eachChar) override;
    void setHideText(bool hide) override;
    void clearBigText() override;

    // --- The text file ------------------------------------------------------------------
    void clearMemo() override;
    bool memoEmpty() const override;
    // The caller owns the returned draft.
    std::unique_ptr<player::MemoDraft> draftMemo() override;
    bool splitWords() const override;
    void setSplitEnabled(bool enabled) override;

private:
    // Not owned: the window is neither created nor destroyed here.
    FormMain& form_;
    // Held by value, so it is created with this object and destroyed with it.
    WindowSetInputs inputs_;
};

}  // namespace ditmora::ui
