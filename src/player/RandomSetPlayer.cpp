#include "player/RandomSetPlayer.h"

#include "common/Random.h"
#include "player/LiveSet.h"
#include "ui/FormMain.h"

namespace ditmora::player {

RandomSetPlayer::RandomSetPlayer(ui::FormMain& form) : QObject(&form), form_(form) {}

void RandomSetPlayer::PlayRandomSets()
{
    Random& rng = Random::shared();
    // Neither the custom switch nor the repeat mode may change under the player:
    // it picks the repeat mode per item itself.
    form_.ChkCustom->setEnabled(false);
    form_.GroupBoxRpt->setEnabled(false);
    if (seed_)
        rng.seed(*seed_);
    else
        rng.seedFromTicks();

    WindowSetInputs inputs(form_);
    WindowSink sink(form_);
    if (!player::PlayRandomSets(inputs, sink, rng))
        return;
    form_.ChkCustom->setEnabled(true);
}

}  // namespace ditmora::player
