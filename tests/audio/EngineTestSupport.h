#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "audio/AudioEngine.h"

namespace ditmora::test {

// Records what the mixer produced, block by block, with the clock position of
// each block's first frame.
class TapRecorder {
public:
    struct Block {
        std::int64_t first = 0;
        std::vector<std::int16_t> stereo;
        int frames() const { return static_cast<int>(stereo.size() / 2); }
        bool silent() const
        {
            for (auto v : stereo)
                if (v != 0)
                    return false;
            return true;
        }
    };
    using Frame = std::pair<std::int16_t, std::int16_t>;

    audio::OutputTap tap()
    {
        return [this](const std::int16_t* stereo, int frames, std::int64_t first) {
            std::lock_guard lock(mutex_);
            blocks_.push_back({first, std::vector<std::int16_t>(stereo, stereo + 2 * frames)});
        };
    }

    std::vector<Block> blocks() const
    {
        std::lock_guard lock(mutex_);
        return blocks_;
    }
    std::size_t blockCount() const
    {
        std::lock_guard lock(mutex_);
        return blocks_.size();
    }
    // One past the last recorded frame.
    std::int64_t endFrame() const
    {
        std::lock_guard lock(mutex_);
        return blocks_.empty() ? 0 : blocks_.back().first + blocks_.back().frames();
    }
    // The frames [from, to) as last mixed; nullopt where nothing was recorded.
    std::vector<std::optional<Frame>> framesIn(std::int64_t from, std::int64_t to) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::optional<Frame>> out(static_cast<std::size_t>(to - from));
        for (const auto& b : blocks_) {
            for (int i = 0; i < b.frames(); ++i) {
                const std::int64_t f = b.first + i;
                if (f >= from && f < to)
                    out[static_cast<std::size_t>(f - from)] = Frame{b.stereo[2 * i], b.stereo[2 * i + 1]};
            }
        }
        return out;
    }
    // Every non-silent frame, in the order mixed.
    std::vector<Frame> soundingFrames() const
    {
        std::lock_guard lock(mutex_);
        std::vector<Frame> out;
        for (const auto& b : blocks_)
            for (int i = 0; i < b.frames(); ++i)
                if (b.stereo[2 * i] != 0 || b.stereo[2 * i + 1] != 0)
                    out.emplace_back(b.stereo[2 * i], b.stereo[2 * i + 1]);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Block> blocks_;
};

// Counts calls of the engine's wake callback, which may come from any thread.
class WakeCounter {
public:
    std::function<void()> callback()
    {
        return [this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    int count() const
    {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // Waits until the count exceeds `seen`; false on time-out.
    bool waitBeyond(int seen, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return count_ > seen; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// A tone buffer of `frames` samples that never contains tone silence (127), so
// every one of its samples is audible in the tap: value i cycles through 0..254
// skipping 127.
inline std::vector<std::uint8_t> audibleRamp(int frames)
{
    std::vector<std::uint8_t> v(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const int k = i % 254;
        v[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(k < 127 ? k : k + 1);
    }
    return v;
}

inline int framesForMs(int ms)
{
    return ms * audio::kSampleRate / 1000;
}

}  // namespace ditmora::test
