#include "player/RandomSetPlayer.h"

#include "common/Random.h"
#include "player/LiveSet.h"
#include "player/SetControls.h"

namespace ditmora::player {

RandomSetPlayer::RandomSetPlayer(SetControls& controls, SetInputs& inputs, ItemPlayer& player, QObject* parent)
    : QObject(parent), controls_(controls), inputs_(inputs), player_(player)
{
}

void RandomSetPlayer::PlayRandomSets()
{
    Random& rng = Random::shared();
    // Neither the custom switch nor the repeat mode may change under the player:
    // it picks the repeat mode per item itself.
    controls_.setRandomCustomEnabled(false);
    controls_.setRepeatModeEnabled(false);
    if (seed_)
        rng.seed(*seed_);
    else
        rng.seedFromTicks();

    WindowSink sink(controls_, player_);
    if (!player::PlayRandomSets(inputs_, sink, rng))
        return;
    controls_.setRandomCustomEnabled(true);
}

}  // namespace ditmora::player
