#pragma once

#include "common/WinColor.h"

#include <QObject>
#include <QString>

#include <functional>

namespace ditmora::ui {

class FormMain;

// The big character display, its dit-dah and meaning lines, and the view options
// that shape them (full screen, hide text, hypnotic frames, synesthetic colours).
class Display : public QObject {
    Q_OBJECT
public:
    explicit Display(FormMain& form);

    // --- The players' steps ----------------------------------------------------
    // Each reads the options when it is called and takes effect when the sound the
    // player places next is heard (at once when nothing plays), so what is shown
    // always belongs to what is heard.

    // Before every repetition of a character: size, colours and caption. `text` is
    // the upper-cased item, `lengthBytes` its length in bytes, `ch` the character
    // code being played (0 for one without a code, 32 for a space).
    void showCharacter(const QString& text, int lengthBytes, int ch, bool showWhole);
    // After the sound of a character when one character is shown at a time: a
    // blank, or the hypnotic frames, which lengthen the gap by 70 ms of silence.
    void afterCharacter(int ch);
    // The font reset before each character's repetitions.
    void resetFont();
    void clearCaption();
    // Shows the big display if it is hidden.
    void revealDisplay();
    // Full-screen play: the control panel shrinks to one pixel, unless Full Screen
    // was unticked by the time this is heard.
    void collapsePanel();
    void ShowMeaning(const QString& text, bool show);

    void ExitFullScreen();

    void setPanelHeight(int height);
    int panelHeight() const;

    // Handlers, public so that code changing a control can rely on them as a user
    // change would.
    void ChkFullScreenChange();
    void ChkHideTextChange();
    void ChkSynestheticChange();
    void PanelMainDblClick();
    void GroupBoxOptDblClick();

private:
    void whenHeard(std::function<void()> step);
    void applyColors(WinColor font, WinColor background);
    void setShowPointSize(int points);
    // `points`, or smaller where the caption would not show whole in the display.
    int fitToDisplay(int points, const QString& caption) const;

    FormMain& form_;
    bool SavedHypnotic = false;
    QString showHint_;
};

}  // namespace ditmora::ui
