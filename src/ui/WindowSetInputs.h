#pragma once

#include "player/SetScript.h"

namespace ditmora::ui {

class FormMain;

// The "Confuse" option of the custom manager.
bool confuseChecked(const FormMain& form);

// The main window's boxes and custom pick, read as a set plays.
class WindowSetInputs : public player::SetInputs {
public:
    explicit WindowSetInputs(FormMain& form) : form_(form) {}
    player::RandomCategories randomCategories() const override;
    int groupLength() const override;
    player::SequenceChoice sequenceChoice() const override;
    bool confuse() const override;
    int customCount() const override;
    bool customAt(int i, player::CustomPick& pick) override;
    void customEmpty(bool inSequence) override;
    bool weakFirst() const override;
    QChar drawWeak(const QString& from, Random& rng) override;

private:
    FormMain& form_;
};

}  // namespace ditmora::ui
