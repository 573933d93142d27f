/*
 * Implements a single-producer, single-consumer ring. head_ and tail_ are free-running counters
 * whose value modulo capacity_ picks the slot. The producer fills the slot before releasing tail_,
 * and the consumer acquires tail_ before reading it, then releases head_ so the slot may be
 * reused.
 */
#include "band/KeyQueue.h"

#include <algorithm>

namespace ditmora::band {

KeyQueue::KeyQueue(int capacity)
    : capacity_(std::max(capacity, 1)), ring_(std::make_unique<KeyRun[]>(static_cast<std::size_t>(capacity_)))
{
}

bool KeyQueue::push(KeyRun run)
{
    const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    // Unsigned subtraction gives the number of waiting runs.
    if (tail - head >= static_cast<std::uint64_t>(capacity_))
        return false;
    // For example, with capacity 256 a tail of 300 writes slot 44.
    ring_[tail % static_cast<std::uint64_t>(capacity_)] = run;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

bool KeyQueue::pop(KeyRun& run)
{
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    const std::uint64_t tail = tail_.load(std::memory_order_acquire);
    if (head == tail)
        return false;
    run = ring_[head % static_cast<std::uint64_t>(capacity_)];
    head_.store(head + 1, std::memory_order_release);
    return true;
}

int KeyQueue::size() const
{
    return static_cast<int>(tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire));
}

}  // namespace ditmora::band
