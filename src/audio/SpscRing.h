#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace ditmora::audio {

// A fixed-size queue between one producing and one consuming thread, without
// locks or allocation: what the audio thread may touch. Either side may move
// to another thread as long as the hand-over is ordered (a mutex or a join).
template <typename T, std::size_t Capacity>
class SpscRing {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    // Producer: false when the ring is full (the value is dropped).
    bool push(const T& value)
    {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity)
            return false;
        slots_[head & (Capacity - 1)] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer: false when the ring is empty.
    bool pop(T& value)
    {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (head_.load(std::memory_order_acquire) == tail)
            return false;
        value = slots_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer: drops everything queued now.
    void clear() { tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release); }

    bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

private:
    std::array<T, Capacity> slots_{};
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace ditmora::audio
