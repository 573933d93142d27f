/*
 * Turns the main window's controls, as they stand, into an ExportPlan: the render settings, the
 * text line as one source, and one set chosen by the source radio buttons (random set, sequence
 * set or text file). readExportPlan fills the settings and the text first. It reads the custom
 * manager's list unless a file is the source, and only then reads the chosen set, whose custom
 * category depends on that list having items. Nothing here changes the form.
 */
#include "ui/ExportPlanReader.h"

#include "audio/VolumeLevel.h"
#include "player/CharPlayer.h"
#include "player/SelectionList.h"
#include "speech/Speech.h"
#include "ui/FormMain.h"
#include "ui/TextSourceWidgets.h"
#include "ui/WindowSetInputs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace ditmora::ui {

namespace {

// Gathers speed, tone, keying, noise, repetition and level from the controls, and the timing from
// the character player's standard-timing choice.
render::RenderSettings readSettings(const FormMain& form)
{
    render::RenderSettings s;
    s.wpm = form.SpinEditSpeed->value();
    s.frequency = form.ToneFrequency;
    s.randomPitch = form.ChkRndTone->isChecked();
    s.straight = form.TrackBarStraight->value();
    s.noiseLevel = form.SpinEditQRN->value();
    s.repeats = form.SpinEditRpt->value();
    s.eachChar = form.RadioButtonRptChar->isChecked();
    s.separation = form.SpinEditSeparation->value();
    // The names are said as the players say them: with "Voice" on, out of a test.
    s.speakNames = form.chkVoice->isChecked() && !form.ToggleSelfTest->isChecked() && form.speech->available();
    // "Standard timing" in the Practice menu: the window's players key with it.
    const morse::StandardChoice& standard = form.charPlayer->standardTiming();
    s.standardKeying = standard.enabled;
    s.effectiveWpm = standard.effectiveWpm;
    s.wordsworth = standard.spacing == morse::Spacing::Wordsworth;
    s.riseMs = standard.riseMs;
    // A new draw each time, as every press of "Play set" draws anew.
    s.seed = std::uint32_t(QDateTime::currentMSecsSinceEpoch());
    // At the level the listener hears: the mixer's gain for the volume slider.
    s.gain = audio::leftLevel(audio::VolumeLevelForPosition(form.TrackBarVolume->value()));
    return s;
}

// The custom manager's list as the set players take it, and "Confuse".
void readCustomPick(const FormMain& form, ExportPlan& plan)
{
    for (const player::SelectionEntry& entry : form.selection->entries()) {
        render::CustomPick pick;
        // A character item is reduced to its single character; any other item keeps its full text.
        pick.isCharacter = player::SelectionList::isCharacterItem(entry.text);
        pick.text = pick.isCharacter ? QString(QChar::fromLatin1(player::SelectionList::characterOf(entry.text)))
                                     : QString::fromStdString(entry.text);
        plan.set.custom.push_back(pick);
    }
    plan.set.confuse = confuseChecked(form);
}

void readRandomSet(const FormMain& form, ExportPlan& plan)
{
    player::RandomCategories& c = plan.set.random;
    c.letters = form.ChkLtr->isChecked();
    c.numbers = form.ChkNum->isChecked();
    c.specials = form.ChkSpc->isChecked();
    c.group = form.ChkGroup->isChecked();
    c.serial = form.ChkSerial->isChecked();
    c.qcode = form.ChkQcode->isChecked();
    c.abv = form.ChkAbv->isChecked();
    c.call = form.ChkCall->isChecked();
    c.prefix = form.ChkPrefix->isChecked();
    c.conj = form.ChkConj->isChecked();
    // Custom counts only when readCustomPick found items, so a ticked box over an empty list adds
    // nothing.
    c.custom = form.ChkCustom->isChecked() && !plan.set.custom.empty();
    plan.set.kind = render::RenderSource::Kind::RandomSet;
    plan.set.groupLength = form.SpinEditGroupLen->value();
    // With no category in effect hasSet is false, and the plan offers no set.
    plan.hasSet = c.any();
    plan.setName = QCoreApplication::translate("ExportPlanReader", "Random set");
}

void readSequenceSet(const FormMain& form, ExportPlan& plan)
{
    render::SequenceChoice& s = plan.set.sequence;
    const QCheckBox* boxes[8] = {form.ChkSeq1, form.ChkSeq2, form.ChkSeq3, form.ChkSeq4,
                                 form.ChkSeq5, form.ChkSeq6, form.ChkSeq7, form.ChkSeq8};
    // The eight boxes fill seq[0] to seq[7] in order.
    for (std::size_t k = 0; k < 8; ++k)
        s.seq[k] = boxes[k]->isChecked();
    s.alphabet = form.ChkAlphabet->isChecked();
    s.numbers = form.ChkSeqNumber->isChecked();
    s.specials = form.ChkSeqSpc->isChecked();
    s.custom = form.ChkSeqCustom->isChecked() && !plan.set.custom.empty();
    plan.set.kind = render::RenderSource::Kind::SequenceSet;
    plan.hasSet = s.any();
    plan.setName = QCoreApplication::translate("ExportPlanReader", "Sequence set");
}

void readTextFile(const FormMain& form, ExportPlan& plan)
{
    plan.set.kind = render::RenderSource::Kind::File;
    plan.set.path = form.textSources->fileName();
    plan.set.wordByWord = form.ChkSplitFile->isChecked();
    // Without a chosen file there is no set; the name then ends with an empty file name.
    plan.hasSet = !plan.set.path.isEmpty();
    plan.setName = QCoreApplication::translate("ExportPlanReader", "Text file %1").arg(QFileInfo(plan.set.path).fileName());
}

}  // namespace

ExportPlan readExportPlan(const FormMain& form)
{
    ExportPlan plan;
    plan.settings = readSettings(form);
    plan.text.kind = render::RenderSource::Kind::Text;
    plan.text.text = form.EditText->text();
    // Only an empty line gives no text; a line of spaces still counts as text.
    plan.hasText = !plan.text.text.isEmpty();
    // The custom list feeds both the random and the sequence set, so it is read before either and
    // skipped for a file source.
    if (!form.RadioButtonFile->isChecked())
        readCustomPick(form, plan);
    if (form.RadioButtonRndTest->isChecked())
        readRandomSet(form, plan);
    else if (form.RadioButtonSeqTest->isChecked())
        readSequenceSet(form, plan);
    else
        readTextFile(form, plan);
    return plan;
}

}  // namespace ditmora::ui
