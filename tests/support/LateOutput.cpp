#include "support/LateOutput.h"

#include "audio/EngineTiming.h"

namespace ditmora::test {

namespace {

std::chrono::nanoseconds blockTime(std::int64_t blocks, int frames)
{
    return std::chrono::nanoseconds(blocks * frames * 1'000'000'000LL / audio::kSampleRate);
}

}  // namespace

std::optional<LateOutput::Time> LateOutput::Log::heardAt(std::size_t index) const
{
    std::lock_guard lock(mutex);
    const std::size_t block = index / static_cast<std::size_t>(blockFrames);
    if (block >= blockHeardAt.size())
        return std::nullopt;
    const auto within = static_cast<std::int64_t>(index % static_cast<std::size_t>(blockFrames));
    return blockHeardAt[block] + std::chrono::nanoseconds(within * 1'000'000'000LL / audio::kSampleRate);
}

audio::OutputOpener LateOutput::opener(std::chrono::milliseconds startDelay,
                                       std::shared_ptr<std::vector<std::shared_ptr<Log>>> logs, Stall stall)
{
    return [startDelay, logs, stall](int, int blockFrames, audio::RenderFn render,
                                     std::string*) -> std::unique_ptr<audio::OutputDevice> {
        auto log = std::make_shared<Log>();
        log->blockFrames = blockFrames;
        logs->push_back(log);
        return std::make_unique<LateOutput>(std::move(render), startDelay, std::move(log), stall);
    };
}

LateOutput::LateOutput(audio::RenderFn render, std::chrono::milliseconds startDelay, std::shared_ptr<Log> log,
                       Stall stall)
    : render_(std::move(render)), startDelay_(startDelay), stall_(stall), log_(std::move(log)),
      block_(2 * static_cast<std::size_t>(log_->blockFrames))
{
    log_->opened = std::chrono::steady_clock::now();
    thread_ = std::thread([this] { run(); });
}

LateOutput::~LateOutput()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::int64_t LateOutput::latencyFrames() const
{
    // A block is heard once the one before it has played, like a real device's.
    return log_->blockFrames;
}

void LateOutput::take(Time heardAt)
{
    render_(block_.data(), log_->blockFrames);
    std::lock_guard lock(log_->mutex);
    for (int i = 0; i < log_->blockFrames; ++i)
        log_->left.push_back(block_[static_cast<std::size_t>(2 * i)]);
    log_->blockHeardAt.push_back(heardAt);
}

void LateOutput::run()
{
    // Block k is heard from start + k block times on, and asked for as block k-1
    // begins to play; block 0 is asked for at once and waits in the buffer.
    const Time start = log_->opened + startDelay_;
    const auto heard = [&](std::int64_t k) {
        const bool stalled = stall_.length.count() > 0 && k > stall_.afterBlocks;
        return start + blockTime(k, log_->blockFrames) + (stalled ? stall_.length : std::chrono::milliseconds(0));
    };
    take(heard(0));
    std::unique_lock lock(mutex_);
    for (std::int64_t k = 1;; ++k) {
        if (wake_.wait_until(lock, heard(k) - blockTime(1, log_->blockFrames), [this] { return quit_; }))
            return;
        lock.unlock();
        take(heard(k));
        lock.lock();
    }
}

}  // namespace ditmora::test
