#include "player/SequencePlayer.h"

#include "common/Random.h"
#include "player/LiveSet.h"
#include "ui/FormMain.h"

namespace ditmora::player {

SequencePlayer::SequencePlayer(ui::FormMain& form) : QObject(&form), form_(form) {}

void SequencePlayer::PlaySequenceSets()
{
    Random& rng = Random::shared();
    if (seed_)
        rng.seed(*seed_);
    else
        rng.seedFromTicks();
    form_.StopRequested = false;

    WindowSetInputs inputs(form_);
    WindowSink sink(form_);
    player::PlaySequenceSets(inputs, sink, rng);
}

}  // namespace ditmora::player
