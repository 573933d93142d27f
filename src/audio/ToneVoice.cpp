#include <algorithm>
#include <cmath>

#include "audio/AudioEngine.h"
#include "audio/EngineImpl.h"

namespace ditmora::audio {

struct ToneVoice::State {
    AudioEngine::Impl& engine;
};

ToneVoice::ToneVoice(AudioEngine::Impl& engine) : state_(std::make_unique<State>(State{engine})) {}

ToneVoice::~ToneVoice() = default;

namespace {

ToneVoice::Placement placeOnTimeline(AudioEngine::Impl& e, std::vector<std::int16_t> samples)
{
    e.wakeOutput();
    ToneTrack::Released released;  // freed after the lock is released
    std::lock_guard lock(e.mutex);
    const auto frames = static_cast<std::int64_t>(samples.size());
    const std::int64_t at = e.takeSpan(frames);
    released = e.toneTrack.place(std::move(samples), at);
    return {at, at + frames};
}

}  // namespace

ToneVoice::Placement ToneVoice::run(std::vector<std::uint8_t> samples)
{
    // Widened before the mixer's lock is taken.
    return placeOnTimeline(state_->engine, toneSamplesToPcm(samples));
}

ToneVoice::Placement ToneVoice::runPcm(std::vector<std::int16_t> samples)
{
    return placeOnTimeline(state_->engine, std::move(samples));
}

bool ToneVoice::busy() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    return e.busy();
}

void ToneVoice::stop()
{
    auto& e = state_->engine;
    ToneTrack::Released released;
    std::lock_guard lock(e.mutex);
    released = e.toneTrack.stop();
    // Whatever was queued ahead, sound or pause, is cancelled: the next sound
    // starts at the present.
    e.timelineEnd = 0;
    e.idleWakeOwed = false;
    e.notifier.cancel();
}

void ToneVoice::pause()
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    e.toneTrack.pause(e.frontier);
    e.notifier.cancel();
}

void ToneVoice::resume()
{
    auto& e = state_->engine;
    e.wakeOutput();
    std::lock_guard lock(e.mutex);
    if (!e.toneTrack.paused())
        return;
    const std::int64_t haltedAt = e.toneTrack.pausedAt();
    const std::int64_t shift = e.toneTrack.resume(e.placementFrame());
    if (e.timelineEnd > haltedAt)
        e.timelineEnd += shift;
    e.scheduleIdleWake();
}

ToneVoice::Placement ToneVoice::lastPlacement() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    return {e.toneTrack.start(), e.toneTrack.end()};
}

int ToneVoice::msUntilIdle() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    if (!e.busy())
        return 0;
    double frames = 0.0;
    if (e.toneTrack.paused())
        frames = static_cast<double>(e.framesAhead() - kLookAheadFrames);
    else
        frames = e.idlePosition() - e.positionNow();
    return std::max(1, static_cast<int>(std::ceil(frames * 1000.0 / e.clock.framesPerSecond())));
}

}  // namespace ditmora::audio
