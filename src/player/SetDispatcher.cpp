#include "player/SetDispatcher.h"

#include "player/ItemPlayer.h"
#include "player/RandomSetPlayer.h"
#include "player/SelectionList.h"
#include "player/SequencePlayer.h"
#include "player/SetScript.h"
#include "player/StepScheduler.h"
#include "player/TextRules.h"
#include "player/TextSources.h"
#include "ui/FormMain.h"

namespace ditmora::player {

SetDispatcher::SetDispatcher(ui::FormMain& form) : QObject(&form), form_(form)
{
    connect(form.BtnPlaySelected, &QPushButton::clicked, this, &SetDispatcher::BtnPlaySelectedClick);

    // A change of source unchecks one button and checks another; only the newly
    // checked one acts, so the panel switch and a running test's restart happen
    // once. The hints go first: a restart below runs until the test ends.
    connect(form.RadioButtonRndTest, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            RadioButtonRndTestClick();
            RadioButtonRndTestChange();
        }
    });
    connect(form.RadioButtonSeqTest, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            RadioButtonSeqTestClick();
            RadioButtonSeqTestChange();
        }
    });
    connect(form.RadioButtonFile, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            RadioButtonFileClick();
            RadioButtonFileChange();
        }
    });

    // The category boxes are read by the players when they need them; a click
    // only sends the typing back to the self-test answer box. The two "Custom"
    // boxes belong to the custom manager.
    for (QCheckBox* box : {form.ChkLtr, form.ChkNum, form.ChkSpc, form.ChkGroup, form.ChkSerial, form.ChkQcode,
                           form.ChkAbv, form.ChkCall, form.ChkPrefix, form.ChkConj, form.ChkSeq1, form.ChkSeq2,
                           form.ChkSeq3, form.ChkSeq4, form.ChkSeq5, form.ChkSeq6, form.ChkSeq7, form.ChkSeq8,
                           form.ChkAlphabet, form.ChkSeqNumber, form.ChkSeqSpc})
        connect(box, &QCheckBox::toggled, &form, &ui::FormMain::Setfocusontext);
}

void SetDispatcher::BtnPlaySelectedClick()
{
    form_.itemPlayer->runs().start([this] {
        form_.itemPlayer->StopPlayback();
        form_.itemPlayer->SetPlayingState(true);
        PlaySelectedSet();
    });
}

void SetDispatcher::PlaySelectedSet()
{
    ItemPlayer& player = *form_.itemPlayer;
    if (form_.selection->empty())
        form_.ChkCustom->setChecked(false);
    player.StopPlayback();
    form_.GroupBoxCusContainer->hide();
    form_.StopRequested = false;
    player.TimedWait(kSetLeadInMs);

    // A stop during the wait (the Stop button, or a newer press waiting for this
    // run to unwind) means this run is over: the sequence and file players
    // clear the stop flag when they start, so they must not be started now.
    if (!form_.StopRequested) {
        if (form_.RadioButtonRndTest->isChecked()) {
            showStatus(tr("Now Playing Random"));
            form_.randomSets->PlayRandomSets();
        } else if (form_.RadioButtonSeqTest->isChecked()) {
            showStatus(tr("Now Playing Sequences"));
            form_.sequences->PlaySequenceSets();
        } else {
            const std::string file = form_.textSources->fileName().toStdString();
            showStatus(tr("Now Playing Text File: %1").arg(QString::fromStdString(FileNamePart(file))));
            form_.textSources->PlayTextFile();
        }
    }

    player.WaitUntilHeard();
    player.StopPlayback();
    form_.LabelStatus->setText(tr("Waiting..."));
    form_.StaticTextShow->clear();
    form_.ChkCustom->setEnabled(true);
}

void SetDispatcher::showStatus(const QString& text)
{
    // Shown as the pause before the first item ends, when the listener hears it.
    form_.steps->whenHeard([label = form_.LabelStatus, text] { label->setText(text); });
}

void SetDispatcher::ShowSetPanel()
{
    form_.itemPlayer->StopPlayback();
    form_.itemPlayer->SetPlayingState(false);
    form_.Setfocusontext();
    form_.GroupBoxRnd->setVisible(form_.RadioButtonRndTest->isChecked());
    form_.GroupBoxSeq->setVisible(form_.RadioButtonSeqTest->isChecked());
    form_.GroupBoxFile->setVisible(form_.RadioButtonFile->isChecked());
}

void SetDispatcher::sourceChanged()
{
    ShowSetPanel();
    if (form_.ToggleBoxStartTest->isChecked())
        form_.itemPlayer->runs().start([this] { PlaySelectedSet(); });
}

void SetDispatcher::RadioButtonRndTestChange()
{
    sourceChanged();
}

void SetDispatcher::RadioButtonSeqTestChange()
{
    sourceChanged();
}

void SetDispatcher::RadioButtonFileChange()
{
    sourceChanged();
}

void SetDispatcher::RadioButtonRndTestClick()
{
    form_.ToggleBoxStartTest->setToolTip(tr("Choose a random set and run your test"));
    form_.BtnPlaySelected->setToolTip(tr("Play random selected items"));
}

void SetDispatcher::RadioButtonSeqTestClick()
{
    form_.ToggleBoxStartTest->setToolTip(tr("Choose a sequence set and run your test"));
    form_.BtnPlaySelected->setToolTip(tr("Play sequence selected items"));
}

void SetDispatcher::RadioButtonFileClick()
{
    form_.ToggleBoxStartTest->setToolTip(tr("Choose a text file and run your test"));
    form_.BtnPlaySelected->setToolTip(tr("Play sequence from selected file"));
}

}  // namespace ditmora::player
