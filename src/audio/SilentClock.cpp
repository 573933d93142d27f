#include "audio/SilentClock.h"

#include "audio/EngineTiming.h"

namespace ditmora::audio {

namespace {

// A thread held up by a busy machine catches up by rendering the missed blocks
// back to back, so nothing is lost; after a stall so long that the mixer steps
// its clock back to its frontier anyway (a suspended machine) it starts afresh.
constexpr std::int64_t kMaxBlocksBehind = kResyncFrames / kBlockFrames;

SteadyClock::duration blockTime(std::int64_t blocks)
{
    return std::chrono::nanoseconds(blocks * kBlockFrames * 1'000'000'000LL / kSampleRateHz);
}

}  // namespace

SilentClock::SilentClock(RenderFn render)
    : render_(std::move(render)), block_(2 * kBlockFrames), thread_([this] { run(); })
{
}

SilentClock::~SilentClock()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SilentClock::run()
{
    // Block times are computed from a count, not accumulated, so rounding of the
    // 23.2 ms period never builds up into drift.
    SteadyTime origin = SteadyClock::now();
    std::int64_t blocks = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (wake_.wait_until(lock, origin + blockTime(blocks), [this] { return quit_; }))
            return;
        lock.unlock();
        render_(block_.data(), kBlockFrames);
        lock.lock();
        ++blocks;
        if (SteadyClock::now() - (origin + blockTime(blocks)) > blockTime(kMaxBlocksBehind)) {
            origin = SteadyClock::now();
            blocks = 0;
        }
    }
}

}  // namespace ditmora::audio
