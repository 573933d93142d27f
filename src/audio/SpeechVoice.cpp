#include "audio/SpeechVoice.h"

#include <algorithm>
#include <cmath>

#include "audio/EngineImpl.h"

namespace ditmora::audio {

struct SpeechVoice::State {
    AudioEngine::Impl& engine;

    // Under the engine's mutex: where a new sentence may begin. Never into a
    // character that is still to be heard; a paused tone resumes after the speech.
    std::int64_t startFrame() const
    {
        const std::int64_t afterTone = engine.toneTrack.paused() ? 0 : engine.toneTrack.end();
        return std::max(engine.placementFrame(), afterTone);
    }

    // Under the engine's mutex: frames to milliseconds on the clock, rounded up.
    int framesToMs(double frames) const
    {
        if (frames <= 0.0)
            return 0;
        return std::max(1, static_cast<int>(std::ceil(frames * 1000.0 / engine.clock.framesPerSecond())));
    }
};

SpeechVoice::SpeechVoice(AudioEngine::Impl& engine) : state_(std::make_unique<State>(State{engine})) {}

SpeechVoice::~SpeechVoice() = default;

void SpeechVoice::begin()
{
    auto& e = state_->engine;
    // Like a tone, a sentence wakes a resting output before it is placed: on a
    // closed one nothing would mix it, and the next tone's output would start at
    // the present, past the sentence.
    e.wakeOutput();
    std::lock_guard lock(e.mutex);
    e.speechTrack.begin(e.placementFrame());
}

void SpeechVoice::append(const std::int16_t* samples, int count)
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    e.speechTrack.append(samples, count, state_->startFrame());
}

void SpeechVoice::finish()
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    e.speechTrack.finish();
}

void SpeechVoice::stop()
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    e.speechTrack.stop();
}

bool SpeechVoice::sounding() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    return e.speechTrack.sounding(e.dueFrame());
}

int SpeechVoice::msUntilQuiet() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    if (!e.speechTrack.sounding(e.dueFrame()))
        return 0;
    // The end is due when the clock is one latency short of it.
    const double frames = static_cast<double>(e.speechTrack.end() - kLatencyFrames) - e.positionNow();
    return std::max(1, state_->framesToMs(frames));
}

int SpeechVoice::msAhead() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    if (!e.speechTrack.placed())
        return 0;
    return state_->framesToMs(static_cast<double>(e.speechTrack.end() - e.dueFrame()));
}

}  // namespace ditmora::audio
