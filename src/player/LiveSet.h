#pragma once

#include "player/SetScript.h"

namespace ditmora::player {

class ItemPlayer;
class SetControls;

// The window's item player as the sink of a set or a text: each item is
// queued on the sound clock and waited for, the display follows it, and Stop
// ends the run.
class WindowSink : public SetSink {
public:
    WindowSink(SetControls& controls, ItemPlayer& player) : controls_(controls), player_(player) {}
    bool stopped() const override;
    void breathe() override;
    void setEachChar(bool eachChar) override;
    void showMeaning(const QString& meaning) override;
    void playItem(const QString& text) override;
    void playText(const QString& text) override;
    void playDistractor(const QString& group) override;
    void nothingChosen(const char* message) override;

private:
    SetControls& controls_;
    ItemPlayer& player_;
};

}  // namespace ditmora::player
