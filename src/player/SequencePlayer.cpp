#include "player/SequencePlayer.h"

#include "common/Random.h"
#include "player/LiveSet.h"
#include "player/SetControls.h"

namespace ditmora::player {

SequencePlayer::SequencePlayer(SetControls& controls, SetInputs& inputs, ItemPlayer& player, QObject* parent)
    : QObject(parent), controls_(controls), inputs_(inputs), player_(player)
{
}

void SequencePlayer::PlaySequenceSets()
{
    Random& rng = Random::shared();
    if (seed_)
        rng.seed(*seed_);
    else
        rng.seedFromTicks();
    controls_.setStopRequested(false);

    WindowSink sink(controls_, player_);
    player::PlaySequenceSets(inputs_, sink, rng);
}

}  // namespace ditmora::player
