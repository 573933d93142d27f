#include "player/LiveSet.h"

#include "loop/EventWait.h"
#include "player/ItemPlayer.h"
#include "player/SelectionList.h"
#include "player/SetShared.h"
#include "stats/LearnerHistory.h"
#include "ui/Display.h"
#include "ui/FormMain.h"
#include "widgets/Messages.h"

namespace ditmora::player {

RandomCategories WindowSetInputs::randomCategories() const
{
    RandomCategories c;
    c.letters = form_.ChkLtr->isChecked();
    c.numbers = form_.ChkNum->isChecked();
    c.specials = form_.ChkSpc->isChecked();
    c.group = form_.ChkGroup->isChecked();
    c.serial = form_.ChkSerial->isChecked();
    c.qcode = form_.ChkQcode->isChecked();
    c.abv = form_.ChkAbv->isChecked();
    c.call = form_.ChkCall->isChecked();
    c.prefix = form_.ChkPrefix->isChecked();
    c.conj = form_.ChkConj->isChecked();
    c.custom = form_.ChkCustom->isChecked();
    return c;
}

int WindowSetInputs::groupLength() const
{
    return form_.SpinEditGroupLen->value();
}

SequenceChoice WindowSetInputs::sequenceChoice() const
{
    SequenceChoice c;
    const QCheckBox* seq[] = {form_.ChkSeq1, form_.ChkSeq2, form_.ChkSeq3, form_.ChkSeq4,
                              form_.ChkSeq5, form_.ChkSeq6, form_.ChkSeq7, form_.ChkSeq8};
    for (std::size_t k = 0; k < c.seq.size(); ++k)
        c.seq[k] = seq[k]->isChecked();
    c.alphabet = form_.ChkAlphabet->isChecked();
    c.numbers = form_.ChkSeqNumber->isChecked();
    c.specials = form_.ChkSeqSpc->isChecked();
    c.custom = form_.ChkSeqCustom->isChecked();
    return c;
}

bool WindowSetInputs::confuse() const
{
    return confuseChecked(form_);
}

int WindowSetInputs::customCount() const
{
    return form_.selection->size();
}

bool WindowSetInputs::customAt(int i, CustomPick& pick)
{
    // The list may have changed while events ran.
    SelectionList& list = *form_.selection;
    if (i < 0 || i >= list.size())
        return false;
    const SelectionEntry entry = list.at(i);
    pick.meaning = QString::fromStdString(entry.meaning);
    pick.isCharacter = SelectionList::isCharacterItem(entry.text);
    if (!pick.isCharacter) {
        pick.text = QString::fromStdString(entry.text);
        return true;
    }
    // From its first play on, the stored "&&" is an ordinary one-character entry.
    if (entry.text == "&&")
        list.setText(i, "&");
    pick.text = QString(QChar::fromLatin1(SelectionList::characterOf(entry.text)));
    return true;
}

void WindowSetInputs::customEmpty(bool inSequence)
{
    (inSequence ? form_.ChkSeqCustom : form_.ChkCustom)->setChecked(false);
}

bool WindowSetInputs::weakFirst() const
{
    return form_.history && form_.history->weakFirst();
}

QChar WindowSetInputs::drawWeak(const QString& from, Random& rng)
{
    return form_.history->drawWeak(from, rng);
}

bool WindowSink::stopped() const
{
    return form_.StopRequested;
}

void WindowSink::breathe()
{
    pumpEvents();
}

void WindowSink::setEachChar(bool eachChar)
{
    (eachChar ? form_.RadioButtonRptChar : form_.RadioButtonRptTxt)->setChecked(true);
}

void WindowSink::showMeaning(const QString& meaning)
{
    form_.display->ShowMeaning(meaning, true);
}

void WindowSink::playItem(const QString& text)
{
    form_.itemPlayer->PlayItem(text, false);
}

void WindowSink::playText(const QString& text)
{
    form_.itemPlayer->PlayText(text);
}

void WindowSink::playDistractor(const QString& group)
{
    // Heard but not shown; "Hide Text" is off afterwards whatever it was before.
    form_.ChkHideText->setChecked(true);
    form_.itemPlayer->PlayText(group);
    form_.ChkHideText->setChecked(false);
}

void WindowSink::nothingChosen(const char* message)
{
    form_.ToggleBoxStartTest->setChecked(false);
    ui::showMessage(&form_, message);
    form_.itemPlayer->StopPlayback();
    form_.itemPlayer->SetPlayingState(false);
}

}  // namespace ditmora::player
