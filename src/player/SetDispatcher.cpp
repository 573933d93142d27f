#include "player/SetDispatcher.h"

#include "player/ItemPlayer.h"
#include "player/RandomSetPlayer.h"
#include "player/SelectionList.h"
#include "player/SequencePlayer.h"
#include "player/SetControls.h"
#include "player/SetScript.h"
#include "player/StepScheduler.h"
#include "player/TextRules.h"
#include "player/TextSources.h"

namespace ditmora::player {

SetDispatcher::SetDispatcher(SetControls& controls, ItemPlayer& player, RandomSetPlayer& randomSets,
                             SequencePlayer& sequences, TextSources& textSources, QObject* parent)
    : QObject(parent),
      controls_(controls),
      player_(player),
      randomSets_(randomSets),
      sequences_(sequences),
      textSources_(textSources)
{
}

void SetDispatcher::BtnPlaySelectedClick()
{
    player_.runs().start([this] {
        player_.StopPlayback();
        player_.SetPlayingState(true);
        PlaySelectedSet();
    });
}

void SetDispatcher::PlaySelectedSet()
{
    if (controls_.customList().empty())
        controls_.setRandomCustomChecked(false);
    player_.StopPlayback();
    controls_.hideCustomPanel();
    controls_.setStopRequested(false);
    player_.TimedWait(kSetLeadInMs);

    // A stop during the wait (the Stop button, or a newer press waiting for this
    // run to unwind) means this run is over: the sequence and file players
    // clear the stop flag when they start, so they must not be started now.
    if (!controls_.stopRequested()) {
        const SetSource source = controls_.setSource();
        if (source == SetSource::Random) {
            showStatus(tr("Now Playing Random"));
            randomSets_.PlayRandomSets();
        } else if (source == SetSource::Sequence) {
            showStatus(tr("Now Playing Sequences"));
            sequences_.PlaySequenceSets();
        } else {
            const std::string file = textSources_.fileName().toStdString();
            showStatus(tr("Now Playing Text File: %1").arg(QString::fromStdString(FileNamePart(file))));
            textSources_.PlayTextFile();
        }
    }

    player_.WaitUntilHeard();
    player_.StopPlayback();
    controls_.showStatus(tr("Waiting..."));
    controls_.clearBigText();
    controls_.setRandomCustomEnabled(true);
}

void SetDispatcher::showStatus(const QString& text)
{
    // Shown as the pause before the first item ends, when the listener hears it.
    controls_.steps().whenHeard([controls = &controls_, text] { controls->showStatus(text); });
}

void SetDispatcher::ShowSetPanel()
{
    player_.StopPlayback();
    player_.SetPlayingState(false);
    controls_.focusAnswerBox();
    controls_.showSetPanel(controls_.setSource());
}

void SetDispatcher::sourceChanged()
{
    ShowSetPanel();
    if (controls_.startTestOn())
        player_.runs().start([this] { PlaySelectedSet(); });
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
    controls_.setSourceHints(tr("Choose a random set and run your test"), tr("Play random selected items"));
}

void SetDispatcher::RadioButtonSeqTestClick()
{
    controls_.setSourceHints(tr("Choose a sequence set and run your test"), tr("Play sequence selected items"));
}

void SetDispatcher::RadioButtonFileClick()
{
    controls_.setSourceHints(tr("Choose a text file and run your test"), tr("Play sequence from selected file"));
}

}  // namespace ditmora::player
