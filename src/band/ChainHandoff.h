#pragma once

#include "band/BandChain.h"

#include <atomic>
#include <memory>

namespace ditmora::band {

// How new conditions reach the audio thread without a lock: the settings'
// thread makes a whole new chain (all its memory taken there) and publishes
// it; the audio thread picks it up at the start of a block and hands the old
// one back, to be freed on the settings' thread, never its own.
class ChainHandoff {
public:
    ChainHandoff() = default;
    ~ChainHandoff();
    ChainHandoff(const ChainHandoff&) = delete;
    ChainHandoff& operator=(const ChainHandoff&) = delete;

    // Settings' thread: the chain to run from the next block on (nullptr: a
    // clean one, every sample passes untouched). A chain published before and
    // not yet picked up is dropped; old chains handed back are freed here.
    void publish(std::unique_ptr<BandChain> next);
    // Settings' thread: frees the chains the audio thread has handed back.
    void collect();

    // Audio thread, at the start of each block: the chain to run, or nullptr
    // before the first is published.
    // Never waits and never frees; if the last old chain is still waiting to
    // be freed, the new one waits a block or so.
    BandChain* current();

private:
    std::atomic<BandChain*> pending_{nullptr};
    std::atomic<BandChain*> retired_{nullptr};
    BandChain* current_ = nullptr;          // the audio thread's own
};

}  // namespace ditmora::band
