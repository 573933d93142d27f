#include "player/RunGate.h"

#include <utility>

namespace ditmora::player {

void RunGate::start(std::function<void()> run)
{
    if (running_) {
        pending_ = std::move(run);
        stopRunning_();
        return;
    }
    running_ = true;
    run();
    while (pending_)
        std::exchange(pending_, nullptr)();
    running_ = false;
}

}  // namespace ditmora::player
