#include <algorithm>
#include <cmath>

#include "audio/AudioEngine.h"
#include "audio/EngineImpl.h"

namespace ditmora::audio {

struct ToneVoice::State {
    AudioEngine::Impl& engine;
    // Under the engine's mutex: what the last stop() cut off, for runAgain().
    std::vector<std::int16_t> cutOff{};
    std::int64_t silenceAfterCutOff = 0;
};

ToneVoice::ToneVoice(AudioEngine::Impl& engine) : state_(std::make_unique<State>(State{engine})) {}

ToneVoice::~ToneVoice() = default;

namespace {

ToneVoice::Placement placeOnTimeline(ToneVoice::State& state, std::vector<std::int16_t> samples)
{
    AudioEngine::Impl& e = state.engine;
    e.wakeOutput();
    ToneTrack::Released released;  // freed after the lock is released
    std::lock_guard lock(e.mutex);
    const auto frames = static_cast<std::int64_t>(samples.size());
    const std::int64_t at = e.takeSpan(frames);
    released = e.toneTrack.place(std::move(samples), at);
    state.cutOff.clear();
    return {at, at + frames};
}

}  // namespace

ToneVoice::Placement ToneVoice::run(std::vector<std::uint8_t> samples)
{
    // Widened before the mixer's lock is taken.
    return placeOnTimeline(*state_, toneSamplesToPcm(samples));
}

ToneVoice::Placement ToneVoice::runPcm(std::vector<std::int16_t> samples)
{
    return placeOnTimeline(*state_, std::move(samples));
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
    // The last buffer placed is still sounding (or due) when the timeline
    // reaches past its end or its samples are not all mixed yet.
    const bool lastCut = e.toneTrack.pending() && e.toneTrack.end() > e.frontier;
    state_->silenceAfterCutOff = lastCut ? std::max<std::int64_t>(0, e.timelineEnd - e.toneTrack.end()) : 0;
    const std::int64_t lastSize = e.toneTrack.end() - e.toneTrack.start();
    released = e.toneTrack.stop();
    state_->cutOff.clear();
    if (lastCut && !released.empty() && static_cast<std::int64_t>(released.back().size()) == lastSize)
        state_->cutOff = std::move(released.back());
    // Whatever was queued ahead, sound or pause, is cancelled: the next sound
    // starts at the present.
    e.timelineEnd = 0;
    e.idleWakeOwed = false;
    e.notifier.cancel();
}

void ToneVoice::runAgain()
{
    std::vector<std::int16_t> samples;
    std::int64_t silence = 0;
    {
        auto& e = state_->engine;
        std::lock_guard lock(e.mutex);
        samples = std::move(state_->cutOff);
        silence = state_->silenceAfterCutOff;
        state_->cutOff.clear();
    }
    if (samples.empty())
        return;
    runPcm(std::move(samples));
    if (silence > 0) {
        auto& e = state_->engine;
        std::lock_guard lock(e.mutex);
        e.takeSpan(silence);
    }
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

int ToneVoice::msUntilIdle() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    if (!e.busy())
        return 0;
    double frames = 0.0;
    if (e.toneTrack.paused())
        frames = static_cast<double>(e.framesAhead() - e.lookAhead());
    else
        frames = e.idlePosition() - e.positionNow();
    return std::max(1, static_cast<int>(std::ceil(frames * 1000.0 / e.clock.framesPerSecond())));
}

}  // namespace ditmora::audio
