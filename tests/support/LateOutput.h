#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/EngineTiming.h"
#include "audio/OutputDevice.h"

namespace ditmora::test {

// A stall of an output that plays: after `afterBlocks` blocks it takes nothing
// for `length`.
struct OutputStall {
    std::int64_t afterBlocks = 0;
    std::chrono::milliseconds length{0};
};

// An output that starts late, the way a stream on a sound server's idle or
// suspended sink does: it takes its first block at once (into the server's
// buffer), plays nothing for `startDelay`, then takes one block each block time,
// as the one before begins to play. It keeps everything it takes, with the time
// each block is heard, so a test can listen to what really came out.
class LateOutput final : public audio::OutputDevice {
public:
    using Time = std::chrono::steady_clock::time_point;

    // What one output played: every frame's left channel, in the order heard.
    struct Log {
        mutable std::mutex mutex;
        std::vector<std::int16_t> left;
        std::vector<Time> blockHeardAt;  // when the first frame of each block is heard
        Time opened;
        int blockFrames = audio::kBlockFrames;  // the block size the output was opened with

        // When frame `index` of `left` comes out; nullopt if it was never taken.
        std::optional<Time> heardAt(std::size_t index) const;
    };

    using Stall = OutputStall;

    // Every output it opens starts `startDelay` late (and stalls as given); each
    // one's log is added to `logs` (newest last).
    static audio::OutputOpener opener(std::chrono::milliseconds startDelay,
                                      std::shared_ptr<std::vector<std::shared_ptr<Log>>> logs, Stall stall = {});

    LateOutput(audio::RenderFn render, std::chrono::milliseconds startDelay, std::shared_ptr<Log> log,
               Stall stall = {});
    ~LateOutput() override;

    bool failed() const override { return false; }
    const std::string& name() const override { return name_; }
    std::int64_t latencyFrames() const override;

private:
    void run();
    void take(Time heardAt);

    audio::RenderFn render_;
    std::chrono::milliseconds startDelay_;
    Stall stall_;
    std::shared_ptr<Log> log_;
    std::string name_ = "late starter";
    std::vector<std::int16_t> block_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace ditmora::test
