#include "app/Settings.h"

#include "app/IniFile.h"
#include "app/SettingsValues.h"
#include "app/WindowPlacement.h"
#include "custom/CustomManager.h"
#include "player/SelectionList.h"
#include "ui/FormMain.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QSpinBox>

#include <algorithm>
#include <string>

namespace ditmora::app {

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kData = "Data";
// The custom pick is read and cleared over this many numbered pairs.
constexpr int kDataSlots = 51;

enum class Kind { Integer, Boolean };

struct ControlSetting {
    const char* key;
    Kind kind;
    int fallback;         // for booleans: 0 or 1
    const char* control;  // the control's objectName
};

// Read in this order: the handlers that run as values are applied depend on
// the controls set before them.
constexpr ControlSetting kBeforeGeometry[] = {
    {"Volume", Kind::Integer, 5, "TrackBarVolume"},
    {"Speed", Kind::Integer, 18, "SpinEditSpeed"},
    {"Rpt", Kind::Integer, 1, "SpinEditRpt"},
    {"Separation", Kind::Integer, 1, "SpinEditSeparation"},
    {"Glen", Kind::Integer, 5, "SpinEditGroupLen"},
    {"Synex", Kind::Boolean, 0, "ChkSynesthetic"},
    {"Num", Kind::Boolean, 1, "ChkNum"},
    {"Spc", Kind::Boolean, 1, "ChkSpc"},
    {"Ltr", Kind::Boolean, 1, "ChkLtr"},
    {"Qcode", Kind::Boolean, 0, "ChkQcode"},
    {"Abv", Kind::Boolean, 0, "ChkAbv"},
    {"Call", Kind::Boolean, 0, "ChkCall"},
    {"Pfx", Kind::Boolean, 0, "ChkPrefix"},
    {"Cnj", Kind::Boolean, 0, "ChkConj"},
    {"Srl", Kind::Boolean, 0, "ChkSerial"},
    {"Grp", Kind::Boolean, 0, "ChkGroup"},
    {"Seq1", Kind::Boolean, 0, "ChkSeq1"},
    {"Seq2", Kind::Boolean, 0, "ChkSeq2"},
    {"Seq3", Kind::Boolean, 0, "ChkSeq3"},
    {"Seq4", Kind::Boolean, 0, "ChkSeq4"},
    {"Seq5", Kind::Boolean, 0, "ChkSeq5"},
    {"Seq6", Kind::Boolean, 0, "ChkSeq6"},
    {"Seq7", Kind::Boolean, 0, "ChkSeq7"},
    {"Seq8", Kind::Boolean, 0, "ChkSeq8"},
    {"Seq9", Kind::Boolean, 0, "ChkAlphabet"},
    {"Seq10", Kind::Boolean, 0, "ChkSeqNumber"},
    {"Seq11", Kind::Boolean, 0, "ChkSeqSpc"},
    {"Bdply", Kind::Boolean, 1, "ChkBigDisplay"},
    {"Voice", Kind::Boolean, 0, "chkVoice"},
    // Read as "QMark", written as "Qmark": keys ignore case, so both are one entry.
    {"QMark", Kind::Boolean, 1, "ChkQuestionMark"},
    {"DiDa", Kind::Boolean, 1, "ChkDitDah"},
    {"Pitch", Kind::Integer, 4, "TrackBarPitch"},
};

constexpr ControlSetting kAfterData[] = {
    {"AutoEnter", Kind::Boolean, 1, "ChkAutoEnter"},
    {"ShwRes", Kind::Boolean, 1, "ChkShowResults"},
    {"LsnErr", Kind::Boolean, 1, "ChkListenError"},
    {"Retry", Kind::Boolean, 1, "ChkRetry"},
    {"TstWt", Kind::Integer, 10, "SpinEditTestWait"},
};

// Written in this order; a new file then reads top to bottom like the panel.
constexpr const char* kWriteOrderBeforeColors[] = {
    "Volume", "Pitch", "Speed", "Rpt", "Separation", "Glen", "Synex", "Num", "Spc", "Ltr", "Qcode", "Abv",
    "Call", "Pfx", "Cnj", "Srl", "Grp", "Seq1", "Seq2", "Seq3", "Seq4", "Seq5", "Seq6", "Seq7", "Seq8",
    "Seq9", "Seq10", "Seq11", "Bdply", "Voice", "QMark", "DiDa",
};

const ControlSetting& settingByKey(const char* key)
{
    for (const ControlSetting& s : kBeforeGeometry)
        if (std::string_view(s.key) == key)
            return s;
    return kBeforeGeometry[0];
}

std::string slotKey(const char* stem, int n)
{
    return stem + std::to_string(n);
}

// Setting a value in code runs the control's change handlers when the value
// really changes, exactly as a user's change does; controls clamp to their range.
void applySetting(ui::FormMain& form, const IniFile& ini, const ControlSetting& s)
{
    const std::string text = ini.value(kSettings, s.key);
    if (s.kind == Kind::Boolean) {
        if (auto* box = form.findChild<QAbstractButton*>(s.control))
            box->setChecked(parseBoolean(text, s.fallback != 0));
        return;
    }
    // Limited to the control's range here, before Qt sees it: whatever number
    // the file holds, the control only ever gets one of its own values.
    const int value = parseInteger(text, s.fallback);
    if (auto* spin = form.findChild<QSpinBox*>(s.control))
        spin->setValue(std::clamp(value, spin->minimum(), spin->maximum()));
    else if (auto* slider = form.findChild<QAbstractSlider*>(s.control))
        slider->setValue(std::clamp(value, slider->minimum(), slider->maximum()));
}

std::string controlText(ui::FormMain& form, const ControlSetting& s)
{
    if (s.kind == Kind::Boolean) {
        auto* box = form.findChild<QAbstractButton*>(s.control);
        return booleanText(box && box->isChecked());
    }
    if (auto* spin = form.findChild<QSpinBox*>(s.control))
        return std::to_string(spin->value());
    if (auto* slider = form.findChild<QAbstractSlider*>(s.control))
        return std::to_string(slider->value());
    return std::to_string(s.fallback);
}

void applyColor(const IniFile& ini, const char* key, ui::ColorButton* button)
{
    const int stored = parseInteger(ini.value(kSettings, key), std::int32_t(button->color()));
    button->setColor(WinColor(std::uint32_t(stored)) & 0x00FFFFFFu);
}

std::string colorText(const ui::ColorButton* button)
{
    return std::to_string(std::int32_t(button->color()));
}

void loadSelection(ui::FormMain& form, const IniFile& ini)
{
    player::SelectionList& list = *form.selection;
    for (int n = 0; n < kDataSlots; ++n) {
        const std::string text = ini.value(kData, slotKey("sel", n).c_str());
        if (text.empty())
            break;
        list.add(text, ini.value(kData, slotKey("sel-h", n).c_str()));
    }
    // The check group shows the pick, every item checked with its meaning as
    // its hint.
    form.customManager->refreshFromSelection();
}

void saveSelection(ui::FormMain& form, IniFile& ini)
{
    for (int n = 0; n < kDataSlots; ++n) {
        ini.remove(kData, slotKey("sel", n).c_str());
        ini.remove(kData, slotKey("sel-h", n).c_str());
    }
    const player::SelectionList& list = *form.selection;
    for (int i = 0; i < list.size(); ++i) {
        ini.setValue(kData, slotKey("sel", i).c_str(), list.at(i).text);
        ini.setValue(kData, slotKey("sel-h", i).c_str(), list.at(i).meaning);
    }
}

}  // namespace

void LoadSettings(ui::FormMain& form, const QString& path)
{
    IniFile ini;
    ini.load(path);

    for (const ControlSetting& s : kBeforeGeometry)
        applySetting(form, ini, s);
    applyColor(ini, "CFont", form.ColorBtnFont);
    applyColor(ini, "CBackG", form.ColorBtnBackG);

    // Any int is taken here; the placement checks each against the screens
    // before the window gets it.
    const WindowPlacement now = currentPlacement(form);
    WindowPlacement placement;
    placement.top = parseInteger(ini.value(kSettings, "Top"), now.top);
    placement.left = parseInteger(ini.value(kSettings, "Left"), now.left);
    placement.height = parseInteger(ini.value(kSettings, "Height"), 520);
    placement.width = parseInteger(ini.value(kSettings, "Width"), 840);
    applyPlacement(form, placement);

    loadSelection(form, ini);

    for (const ControlSetting& s : kAfterData)
        applySetting(form, ini, s);
}

bool SaveSettings(ui::FormMain& form, const QString& path)
{
    IniFile ini;
    ini.load(path);

    for (const char* key : kWriteOrderBeforeColors) {
        const ControlSetting& s = settingByKey(key);
        if (std::string_view(key) == "QMark") {
            // An existing entry keeps its spelling when set; a file written
            // here spells this key "Qmark".
            ini.remove(kSettings, key);
            ini.setValue(kSettings, "Qmark", controlText(form, s));
        } else {
            ini.setValue(kSettings, key, controlText(form, s));
        }
    }
    ini.setValue(kSettings, "CFont", colorText(form.ColorBtnFont));
    ini.setValue(kSettings, "CBackG", colorText(form.ColorBtnBackG));
    // What is stored is what the load restores: the frame's corner, the inner size.
    const WindowPlacement placement = currentPlacement(form);
    ini.setValue(kSettings, "Top", std::to_string(placement.top));
    ini.setValue(kSettings, "Left", std::to_string(placement.left));
    ini.setValue(kSettings, "Height", std::to_string(placement.height));
    ini.setValue(kSettings, "Width", std::to_string(placement.width));

    saveSelection(form, ini);

    for (const ControlSetting& s : kAfterData)
        ini.setValue(kSettings, s.key, controlText(form, s));
    return ini.save(path);
}

}  // namespace ditmora::app
