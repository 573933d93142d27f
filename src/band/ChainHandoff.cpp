#include "band/ChainHandoff.h"

namespace ditmora::band {

ChainHandoff::~ChainHandoff()
{
    // The audio thread has stopped calling by now.
    delete pending_.exchange(nullptr);
    delete retired_.exchange(nullptr);
    delete current_;
}

void ChainHandoff::publish(std::unique_ptr<BandChain> next)
{
    if (!next)
        next = std::make_unique<BandChain>(BandSettings{}, BandChain::kDefaultPitchHz, 0);
    collect();
    // Either the audio thread took the one before, or it comes back here.
    delete pending_.exchange(next.release(), std::memory_order_acq_rel);
}

void ChainHandoff::collect()
{
    delete retired_.exchange(nullptr, std::memory_order_acq_rel);
}

BandChain* ChainHandoff::current()
{
    // Only when the last old chain has been taken away: the audio thread
    // never holds two to free.
    if (retired_.load(std::memory_order_acquire) == nullptr) {
        if (BandChain* next = pending_.exchange(nullptr, std::memory_order_acq_rel)) {
            if (current_)
                retired_.store(current_, std::memory_order_release);
            current_ = next;
        }
    }
    return current_;
}

}  // namespace ditmora::band
