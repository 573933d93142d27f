#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

namespace ditmora::player {

class ItemPlayer;
class SetControls;
class SetInputs;

// "Play set" with the random sets: endless cycles of items drawn from the
// categories checked in the "Random set" box. The boxes are read at every
// cycle, so a change made while the set plays counts from the next one.
class RandomSetPlayer : public QObject {
    Q_OBJECT
public:
    // `inputs`: the boxes and custom pick the set reads as it plays.
    RandomSetPlayer(SetControls& controls, SetInputs& inputs, ItemPlayer& player, QObject* parent);

    // Returns when playback is stopped, or after the message for no category.
    void PlayRandomSets();

    // Every run draws from this seed instead of the clock, so that a run can be
    // replayed (and rendered) item for item; none: the clock again.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

private:
    SetControls& controls_;
    SetInputs& inputs_;
    ItemPlayer& player_;
    std::optional<std::uint32_t> seed_;
};

}  // namespace ditmora::player
