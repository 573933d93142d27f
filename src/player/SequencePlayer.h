#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

namespace ditmora::player {

class ItemPlayer;
class SetControls;
class SetInputs;

// "Play set" with the sequence sets: fixed groups of characters that sound
// alike, played one character at a time in a fixed order, every checked set
// after the other, over and over. A box unchecked while its set plays ends that
// set after the current character.
class SequencePlayer : public QObject {
    Q_OBJECT
public:
    // `inputs`: the boxes and custom pick the set reads as it plays.
    SequencePlayer(SetControls& controls, SetInputs& inputs, ItemPlayer& player, QObject* parent);

    // Returns when playback is stopped, or after the message for no set.
    void PlaySequenceSets();

    // The distractors of "Confuse" draw from this seed instead of the clock, so
    // that a run can be replayed; none: the clock again.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

private:
    SetControls& controls_;
    SetInputs& inputs_;
    ItemPlayer& player_;
    std::optional<std::uint32_t> seed_;
};

}  // namespace ditmora::player
