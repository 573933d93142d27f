// The players made for the main window, and the controls that drive them.
#include "ui/FormMain.h"

#include "player/CharPlayer.h"
#include "player/ItemPlayer.h"
#include "player/RandomSetPlayer.h"
#include "player/SequencePlayer.h"
#include "player/SetDispatcher.h"
#include "ui/FormMainPlayers.h"
#include "ui/TextSourceWidgets.h"

namespace ditmora::ui {

void FormMain::buildPlayers()
{
    playerControls = std::make_unique<FormMainPlayers>(*this);
    FormMainPlayers& controls = *playerControls;

    charPlayer = std::make_unique<player::CharPlayer>(controls, this);

    itemPlayer = std::make_unique<player::ItemPlayer>(controls, *charPlayer, this);
    Timer2->onStart = [this] { TimerDone = false; };
    connect(Timer2, &QTimer::timeout, itemPlayer.get(), [this] { TimerDone = true; });
    connect(BtnPlayText, &QPushButton::clicked, itemPlayer.get(), &player::ItemPlayer::BtnPlayTextClick);
    connect(btnStop, &QPushButton::clicked, itemPlayer.get(), &player::ItemPlayer::BtnStopClick);

    textSources = std::make_unique<TextSourceWidgets>(*this, controls, *itemPlayer);
    randomSets = std::make_unique<player::RandomSetPlayer>(controls, controls.setInputs(), *itemPlayer, this);
    sequences = std::make_unique<player::SequencePlayer>(controls, controls.setInputs(), *itemPlayer, this);
    setDispatcher = std::make_unique<player::SetDispatcher>(controls, *itemPlayer, *randomSets, *sequences,
                                                            textSources->source(), this);
    player::SetDispatcher* sets = setDispatcher.get();
    connect(BtnPlaySelected, &QPushButton::clicked, sets, &player::SetDispatcher::BtnPlaySelectedClick);

    // A change of source unchecks one button and checks another; only the newly
    // checked one acts, so the panel switch and a running test's restart happen
    // once. The hints go first: a restart below runs until the test ends.
    connect(RadioButtonRndTest, &QRadioButton::toggled, sets, [sets](bool checked) {
        if (checked) {
            sets->RadioButtonRndTestClick();
            sets->RadioButtonRndTestChange();
        }
    });
    connect(RadioButtonSeqTest, &QRadioButton::toggled, sets, [sets](bool checked) {
        if (checked) {
            sets->RadioButtonSeqTestClick();
            sets->RadioButtonSeqTestChange();
        }
    });
    connect(RadioButtonFile, &QRadioButton::toggled, sets, [sets](bool checked) {
        if (checked) {
            sets->RadioButtonFileClick();
            sets->RadioButtonFileChange();
        }
    });

    // The category boxes are read by the players when they need them; a click
    // only sends the typing back to the self-test answer box. The two "Custom"
    // boxes belong to the custom manager.
    for (QCheckBox* box : {ChkLtr, ChkNum, ChkSpc, ChkGroup, ChkSerial, ChkQcode, ChkAbv, ChkCall, ChkPrefix, ChkConj,
                           ChkSeq1, ChkSeq2, ChkSeq3, ChkSeq4, ChkSeq5, ChkSeq6, ChkSeq7, ChkSeq8, ChkAlphabet,
                           ChkSeqNumber, ChkSeqSpc})
        connect(box, &QCheckBox::toggled, this, &FormMain::Setfocusontext);
}

}  // namespace ditmora::ui
