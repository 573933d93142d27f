#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace ditmora::band {

// One stretch of a signal's keying: the key held down (or up) for `frames`.
struct KeyRun {
    bool down = false;
    std::int64_t frames = 0;
};

// The keying of one signal as it is handed in from above: runs of key-down and
// key-up frame counts, in order. One thread pushes (whoever sends for the
// station), one thread takes (the audio thread), neither ever waits for the
// other nor allocates: the ring is made once with its capacity.
class KeyQueue {
public:
    explicit KeyQueue(int capacity = 256);

    // Appends a run; false when the ring is full (nothing is changed, the
    // sender tries again later). A run of 0 frames is accepted and skipped.
    bool push(KeyRun run);
    bool push(bool down, std::int64_t frames) { return push(KeyRun{down, frames}); }

    // The next run, if any (audio thread).
    bool pop(KeyRun& run);

    // Runs waiting (exact for the pushing thread, a lower bound for the other).
    int size() const;
    int capacity() const { return capacity_; }

private:
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the audio thread must never wait on the queue");

    int capacity_;
    std::unique_ptr<KeyRun[]> ring_;
    std::atomic<std::uint64_t> head_{0};  // next to pop
    std::atomic<std::uint64_t> tail_{0};  // next to push
};

}  // namespace ditmora::band
