#include "audio/SidetoneVoice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "audio/EngineImpl.h"

namespace ditmora::audio {

struct SidetoneVoice::State {
    AudioEngine::Impl& engine;
    // GUI thread: the short blocks asked for while a key is attached.
    std::unique_ptr<AudioEngine::LiveUse> live{};
    // The driver, and how many calls to it are under way: a driver is detached
    // without a lock on the audio thread.
    std::atomic<SidetoneDriver*> driver{nullptr};
    std::atomic<int> driving{0};
    // Under the engine's mutex: the stamps handed out, kept in order.
    std::int64_t lastRaw = 0;
    std::int64_t lastStamp = 0;
    std::int64_t offset = 0;

    // Under the engine's mutex: the clock's frame now.
    std::int64_t rawNow() const
    {
        const SteadyTime t = engine.timeNow();
        double raw = engine.clock.positionAt(t);
        if (engine.clock.held(t)) {
            // A new output has not started yet and the clock stands still; the
            // key's own timing must not: a dit keyed meanwhile keeps its length
            // and is heard once the output plays.
            const double heldFor = std::chrono::duration<double>(t - engine.clock.timeOf(engine.heldAt)).count();
            raw = static_cast<double>(engine.heldAt) + std::max(0.0, heldFor) * kSampleRateHz;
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
        if (r - lastRaw >= kKeyingRunGapFrames)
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

SidetoneVoice::SidetoneVoice(AudioEngine::Impl& engine) : state_(std::make_unique<State>(engine)) {}

SidetoneVoice::~SidetoneVoice() = default;

std::int64_t SidetoneVoice::start(const Options& options)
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
    const std::int64_t frame = state_->stamp();
    e.sidetoneTrack.setLive(true, frame);
    return frame;
}

void SidetoneVoice::setDriver(SidetoneDriver* driver)
{
    state_->driver.store(driver);
    // The audio thread counts itself in before it looks at the driver: once
    // the count is seen at zero, no call can still reach the old one.
    while (state_->driving.load() != 0)
        std::this_thread::yield();
}

void SidetoneVoice::stop()
{
    setDriver(nullptr);
    auto& e = state_->engine;
    {
        std::lock_guard lock(e.mutex);
        e.sidetoneTrack.setLive(false, e.frontier);
    }
    state_->live.reset();
}

bool SidetoneVoice::running() const
{
    auto& e = state_->engine;
    std::lock_guard lock(e.mutex);
    return e.sidetoneTrack.live();
}

std::int64_t SidetoneVoice::stamp()
{
    auto& e = state_->engine;
    e.wakeOutput();
    std::lock_guard lock(e.mutex);
    return state_->stamp();
}

bool SidetoneVoice::key(const KeyLineEdge& edge)
{
    return state_->engine.sidetoneTrack.key(edge);
}

std::int64_t SidetoneVoice::presentFrame() const
{
    return state_->present();
}

bool SidetoneVoice::drive()
{
    State& s = *state_;
    s.driving.fetch_add(1);
    bool owed = false;
    if (SidetoneDriver* driver = s.driver.load()) {
        std::int64_t horizon = 0;
        {
            std::lock_guard lock(s.engine.mutex);
            horizon = s.present();
        }
        owed = driver->drive(horizon);
    }
    s.driving.fetch_sub(1);
    return owed;
}

void SidetoneVoice::setNotify(std::function<void()> notify)
{
    state_->engine.sidetoneNotifier.setCallback(std::move(notify));
}

}  // namespace ditmora::audio
