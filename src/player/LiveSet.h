#pragma once

#include "player/SetScript.h"

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

// The main window's boxes and custom pick, read as a set plays.
class WindowSetInputs : public SetInputs {
public:
    explicit WindowSetInputs(ui::FormMain& form) : form_(form) {}
    RandomCategories randomCategories() const override;
    int groupLength() const override;
    SequenceChoice sequenceChoice() const override;
    bool confuse() const override;
    int customCount() const override;
    bool customAt(int i, CustomPick& pick) override;
    void customEmpty(bool inSequence) override;
    bool weakFirst() const override;
    QChar drawWeak(const QString& from, Random& rng) override;

private:
    ui::FormMain& form_;
};

// The window's item player as the sink of a set or a text: each item is
// queued on the sound clock and waited for, the display follows it, and Stop
// ends the run.
class WindowSink : public SetSink {
public:
    explicit WindowSink(ui::FormMain& form) : form_(form) {}
    bool stopped() const override;
    void breathe() override;
    void setEachChar(bool eachChar) override;
    void showMeaning(const QString& meaning) override;
    void playItem(const QString& text) override;
    void playText(const QString& text) override;
    void playDistractor(const QString& group) override;
    void nothingChosen(const char* message) override;

private:
    ui::FormMain& form_;
};

}  // namespace ditmora::player
