#include "ui/Settings.h"

#include "widgets/WindowPlacement.h"
#include "ui/custom/CustomManager.h"
#include "player/SelectionList.h"
#include "settings/Catalogue.h"
#include "settings/SettingsFile.h"
#include "ui/FormMain.h"

#include <QAbstractButton>

#include <iterator>
#include <span>
#include <vector>

namespace ditmora::app {

namespace {

namespace panel = settings::panel;

using Bound = PanelBinding;

constexpr Bound number(const settings::WholeSetting& s, const char* control)
{
    return {&s, nullptr, control};
}

constexpr Bound flag(const settings::FlagSetting& s, const char* control)
{
    return {nullptr, &s, control};
}

// Read in this order: the handlers that run as values are applied depend on
// the controls set before them.
constexpr Bound kBeforeGeometry[] = {
    number(panel::kVolume, "TrackBarVolume"),
    number(panel::kSpeed, "SpinEditSpeed"),
    number(panel::kRepeats, "SpinEditRpt"),
    number(panel::kSeparation, "SpinEditSeparation"),
    number(panel::kGroupLength, "SpinEditGroupLen"),
    flag(panel::kSynesthetic, "ChkSynesthetic"),
    flag(panel::kNumbers, "ChkNum"),
    flag(panel::kSpace, "ChkSpc"),
    flag(panel::kLetters, "ChkLtr"),
    flag(panel::kQCodes, "ChkQcode"),
    flag(panel::kAbbreviations, "ChkAbv"),
    flag(panel::kCallSigns, "ChkCall"),
    flag(panel::kPrefixes, "ChkPrefix"),
    flag(panel::kConjunctions, "ChkConj"),
    flag(panel::kSerials, "ChkSerial"),
    flag(panel::kGroups, "ChkGroup"),
    flag(panel::kSequence1, "ChkSeq1"),
    flag(panel::kSequence2, "ChkSeq2"),
    flag(panel::kSequence3, "ChkSeq3"),
    flag(panel::kSequence4, "ChkSeq4"),
    flag(panel::kSequence5, "ChkSeq5"),
    flag(panel::kSequence6, "ChkSeq6"),
    flag(panel::kSequence7, "ChkSeq7"),
    flag(panel::kSequence8, "ChkSeq8"),
    flag(panel::kAlphabet, "ChkAlphabet"),
    flag(panel::kSequenceNumbers, "ChkSeqNumber"),
    flag(panel::kSequenceSpace, "ChkSeqSpc"),
    flag(panel::kBigDisplay, "ChkBigDisplay"),
    flag(panel::kVoice, "chkVoice"),
    flag(panel::kQuestionMark, "ChkQuestionMark"),
    flag(panel::kDitDah, "ChkDitDah"),
    number(panel::kPitch, "TrackBarPitch"),
};

constexpr Bound kAfterData[] = {
    flag(panel::kAutoEnter, "ChkAutoEnter"),
    flag(panel::kShowResults, "ChkShowResults"),
    flag(panel::kListenError, "ChkListenError"),
    flag(panel::kRetry, "ChkRetry"),
    number(panel::kTestWait, "SpinEditTestWait"),
};

// Setting a value in code runs the control's change handlers when the value
// really changes, exactly as a user's change does. The declared range is the
// control's, so the control only ever gets one of its own values.
void apply(ui::FormMain& form, const settings::IniFile& ini, const Bound& b)
{
    if (b.flag) {
        if (auto* box = form.findChild<QAbstractButton*>(b.control))
            box->setChecked(settings::read(ini, *b.flag));
    } else if (auto* control = form.findChild<QObject*>(b.control)) {
        control->setProperty("value", settings::read(ini, *b.number));
    }
}

void store(ui::FormMain& form, settings::IniFile& ini, const Bound& b)
{
    if (b.flag) {
        auto* box = form.findChild<QAbstractButton*>(b.control);
        settings::write(ini, *b.flag, box && box->isChecked());
        return;
    }
    const QObject* control = form.findChild<QObject*>(b.control);
    settings::write(ini, *b.number, control ? control->property("value").toInt() : b.number->fallback);
}

void applyColor(const settings::IniFile& ini, settings::WholeSetting setting, ui::ColorButton* button)
{
    setting.fallback = std::int32_t(button->color());
    button->setColor(WinColor(std::uint32_t(settings::read(ini, setting))) & 0x00FFFFFFu);
}

void storeColor(settings::IniFile& ini, const settings::WholeSetting& setting, const ui::ColorButton* button)
{
    settings::write(ini, setting, std::int32_t(button->color()));
}

void loadSelection(ui::FormMain& form, const settings::IniFile& ini)
{
    player::SelectionList& list = *form.selection;
    for (const auto& [text, meaning] : settings::read(ini, settings::pick::kItems))
        list.add(text, meaning);
    // The check group shows the pick, every item checked with its meaning as
    // its hint.
    form.customManager->refreshFromSelection();
}

void saveSelection(ui::FormMain& form, settings::IniFile& ini)
{
    const player::SelectionList& list = *form.selection;
    settings::TextPairs items;
    for (int i = 0; i < list.size(); ++i)
        items.emplace_back(list.at(i).text, list.at(i).meaning);
    settings::write(ini, settings::pick::kItems, items);
}

settings::WholeSetting withFallback(settings::WholeSetting setting, int fallback)
{
    setting.fallback = fallback;
    return setting;
}

}  // namespace

std::span<const PanelBinding> panelBindings()
{
    static const std::vector<PanelBinding> all = [] {
        std::vector<PanelBinding> v(std::begin(kBeforeGeometry), std::end(kBeforeGeometry));
        v.insert(v.end(), std::begin(kAfterData), std::end(kAfterData));
        return v;
    }();
    return all;
}

void LoadSettings(ui::FormMain& form, const QString& path)
{
    const settings::IniFile ini = settings::SettingsFile(path).read();

    for (const Bound& b : kBeforeGeometry)
        apply(form, ini, b);
    applyColor(ini, panel::kFontColor, form.ColorBtnFont);
    applyColor(ini, panel::kBackgroundColor, form.ColorBtnBackG);

    // The placement checks each number against the screens before the window
    // gets it; the corner's default is where the window is now.
    const WindowPlacement now = currentPlacement(form);
    WindowPlacement placement;
    placement.top = settings::read(ini, withFallback(panel::kTop, now.top));
    placement.left = settings::read(ini, withFallback(panel::kLeft, now.left));
    placement.height = settings::read(ini, panel::kHeight);
    placement.width = settings::read(ini, panel::kWidth);
    applyPlacement(form, placement);

    loadSelection(form, ini);

    for (const Bound& b : kAfterData)
        apply(form, ini, b);
}

bool SaveSettings(ui::FormMain& form, const QString& path)
{
    return settings::SettingsFile(path).update([&form](settings::IniFile& ini) {
        // The sound first (volume, then pitch, which is read last): a new
        // file then reads top to bottom like the panel.
        const std::span<const Bound> rest(std::begin(kBeforeGeometry) + 1, std::end(kBeforeGeometry) - 1);
        store(form, ini, kBeforeGeometry[0]);
        store(form, ini, *(std::end(kBeforeGeometry) - 1));
        for (const Bound& b : rest)
            store(form, ini, b);
        storeColor(ini, panel::kFontColor, form.ColorBtnFont);
        storeColor(ini, panel::kBackgroundColor, form.ColorBtnBackG);
        // What is stored is what the load restores: the frame's corner, the inner size.
        const WindowPlacement placement = currentPlacement(form);
        settings::write(ini, panel::kTop, placement.top);
        settings::write(ini, panel::kLeft, placement.left);
        settings::write(ini, panel::kHeight, placement.height);
        settings::write(ini, panel::kWidth, placement.width);

        saveSelection(form, ini);

        for (const Bound& b : kAfterData)
            store(form, ini, b);
    });
}

}  // namespace ditmora::app
