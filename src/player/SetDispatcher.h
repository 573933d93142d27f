#pragma once

#include <QObject>
#include <QString>

namespace ditmora::player {

class ItemPlayer;
class RandomSetPlayer;
class SequencePlayer;
class SetControls;
class TextSources;

// The "Set select" box: the three sources (random sets, sequence sets, a text
// file), the "Play set" button, and the dispatcher that prepares the window and
// runs the chosen source's player until it is stopped.
class SetDispatcher : public QObject {
    Q_OBJECT
public:
    SetDispatcher(SetControls& controls, ItemPlayer& player, RandomSetPlayer& randomSets, SequencePlayer& sequences,
                  TextSources& textSources, QObject* parent);

    void BtnPlaySelectedClick();
    // Runs the source chosen by the radio buttons; returns when its player does.
    void PlaySelectedSet();
    // Stops playback and shows the set panel of the chosen source.
    void ShowSetPanel();

    void RadioButtonRndTestChange();
    void RadioButtonSeqTestChange();
    void RadioButtonFileChange();
    void RadioButtonRndTestClick();
    void RadioButtonSeqTestClick();
    void RadioButtonFileClick();

private:
    void sourceChanged();
    // The status line, as the sound that follows is heard.
    void showStatus(const QString& text);

    SetControls& controls_;
    ItemPlayer& player_;
    RandomSetPlayer& randomSets_;
    SequencePlayer& sequences_;
    TextSources& textSources_;
};

}  // namespace ditmora::player
