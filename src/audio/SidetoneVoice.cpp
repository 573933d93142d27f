#include "audio/SidetoneVoice.h"

#include <algorithm>
#include <cmath>

#include "audio/EngineImpl.h"

namespace ditmora::audio {

struct SidetoneVoice::State {
    AudioEngine::Impl& engine;
    // GUI thread: the short blocks asked for while a key is attached.
    std::unique_ptr<AudioEngine::LiveUse> live{};
    // Under the engine's mutex: the stamps handed out, kept in order.
    std::int64_t lastRaw = 0;
    std::int64_t lastStamp = 0;
    std::int64_t offset = 0;

    // Under the engine's mutex: the clock's frame now.
    std::int64_t rawNow() const
    {
        const SteadyTime t = SteadyClock::now();
        double raw = engine.clock.positionAt(t);
        if (engine.clock.held(t)) {
            // A new output has not started yet and the clock stands still; the
            // key's own timing must not: a dit keyed meanwhile keeps its length
            // and is heard once the output plays.
            const double heldFor = std::chrono::duration<double>(t - engine.clock.timeOf(engine.heldAt)).count();
            raw = static_cast<double>(engine.heldAt) + std::max(0.0, heldFor) * kSampleRate;
        }
        return static_cast<std::int64_t>(std::floor(raw));
    }

    // Under the engine's mutex: the present on the stamps' axis, without
    // handing out a stamp.
    std::int64_t present() const { return std::max(lastStamp, rawNow() + offset); }

    // Under the engine's mutex: the frame a contact change seen now belongs to.
    std::int64_t stamp()
    {
        const std::int64_t r = rawNow();
        // Stamps run ahead of a clock that restarted behind them only for the
        // rest of a run of keying; after a pause they follow the clock again.
        if (r - lastRaw >= kKeyingRunGap)
            offset = 0;
        lastRaw = r;
        std::int64_t s = r + offset;
        if (s < lastStamp) {
            offset += lastStamp - s;
            s = lastStamp;
        }
        lastStamp = s;
        return s;
    }
};

SidetoneVoice::SidetoneVoice(AudioEngine::Impl& engine) : state_(std::make_unique<State>(State{engine})) {}

SidetoneVoice::~SidetoneVoice() = default;

void SidetoneVoice::start(keying::KeySource* source, const Options& options)
{
    auto& e = state_->engine;
    // Short blocks first, so that an output woken from rest opens with them.
    state_->live = std::make_unique<AudioEngine::LiveUse>(e, options.blockFrames);
    e.wakeOutput();
    morse::SynthOptions synth;
    synth.frequency = std::clamp(options.frequency, 100, 4000);
    synth.riseMs = morse::clampRiseMs(options.riseMs);
    std::lock_guard lock(e.mutex);
    e.sidetoneTrack.setSynth(synth);
    const double limit = std::max(0.0, options.stuckLimitSeconds);
    e.sidetoneTrack.setStuckLimit(static_cast<std::int64_t>(std::llround(limit * kSampleRate)));
    e.sidetoneTrack.attach(source, state_->stamp());
}

void SidetoneVoice::stop()
{
    auto& e = state_->engine;
    {
        std::lock_guard lock(e.mutex);
        e.sidetoneTrack.attach(nullptr, e.frontier);
    }
    state_->live.reset();
}

bool SidetoneVoice::running() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    return e.sidetoneTrack.attached();
}

std::int64_t SidetoneVoice::contact(keying::Contact which, bool closed)
{
    auto& e = state_->engine;
    // Keying after a long quiet spell opens the output again first (as a placed
    // tone does), so the first element is mixed on the output that plays it.
    e.wakeOutput();
    std::lock_guard lock(e.mutex);
    const std::int64_t frame = state_->stamp();
    e.sidetoneTrack.push({which, closed, frame});
    return frame;
}

void SidetoneVoice::take(std::vector<keying::KeyEdge>& edges, bool* stuck)
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    e.sidetoneTrack.take(edges, stuck);
}

std::int64_t SidetoneVoice::presentFrame() const
{
    return state_->present();
}

void SidetoneVoice::setNotify(std::function<void()> notify)
{
    state_->engine.sidetoneNotifier.setCallback(std::move(notify));
}

}  // namespace ditmora::audio
