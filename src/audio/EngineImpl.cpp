#include "audio/EngineImpl.h"

#include <algorithm>
#include <cmath>

namespace ditmora::audio {

namespace {

// The most frames mixed in one pass; larger device requests are split.
constexpr int kMaxChunkFrames = 4096;

// How often the notifier asks SDL whether the device is still there. Polled so
// that a vanished device is replaced by the silent clock even when nobody calls
// takeDeviceFailure().
constexpr auto kHealthCheckInterval = std::chrono::milliseconds(100);

}  // namespace

AudioEngine::Impl::Impl()
    : clock(SteadyClock::now(), kBlockFrames),
      accumulator(2 * kMaxChunkFrames),
      notifier([this] { return checkIdleWake(); },
               [this] {
                   // Never wait behind an open(): the next round will look again.
                   std::unique_lock lock(outputMutex, std::try_to_lock);
                   if (lock) {
                       checkDeviceHealth();
                       restWhenQuiet();
                   }
               },
               kHealthCheckInterval),
      tone(*this),
      noise(*this),
      speech(*this)
{
    // The mixer always has something driving it, so the voices move in real time
    // even before open() and on machines without any sound device.
    std::lock_guard lock(outputMutex);
    startSilentClock();
}

AudioEngine::Impl::~Impl()
{
    notifier.shutdown();
    std::lock_guard lock(outputMutex);
    closeOutputs();
}

void AudioEngine::Impl::render(std::int16_t* out, int frames)
{
    while (frames > 0) {
        const int n = std::min(frames, kMaxChunkFrames);
        std::int64_t first = 0;
        NoiseRing::MixEvents events;
        {
            std::lock_guard lock(mutex);
            const SteadyTime t = SteadyClock::now();
            const double pos = clock.positionAt(t);
            if (newOutput) {
                // A new device has its own rate and lead. It carries on where the
                // old one stopped, so nothing placed meanwhile is lost, but not
                // ahead of the clock: what the old device mixed ahead died with it.
                clock.restartDiscipline(t);
                frontier = std::min(frontier, static_cast<std::int64_t>(std::floor(pos)));
                newOutput = false;
            }
            if (static_cast<double>(frontier) < pos - kResyncFrames) {
                // Fallen far behind: skip to the present rather than play late.
                frontier = static_cast<std::int64_t>(std::floor(pos));
                clock.restartDiscipline(t);
            }
            first = frontier;
            std::fill_n(accumulator.begin(), 2 * n, 0);
            toneTrack.mixInto(accumulator.data(), first, n);
            speechTrack.mixInto(accumulator.data(), first, n);
            events = noiseRing.mixInto(accumulator.data(), n);
            applyGain(accumulator.data(), out, n, gain);
            frontier += n;
            if (!nothingToPlay())
                lastActive = t;
            clock.observeBlock(t, frontier);
        }
        {
            std::lock_guard lock(tapMutex);
            if (tap)
                tap(out, n, first);
        }
        if (events.bufferFinished || events.wentInactive)
            notifier.wakeNow();
        out += 2 * n;
        frames -= n;
    }
}

std::int64_t AudioEngine::Impl::dueFrame() const
{
    return static_cast<std::int64_t>(std::floor(positionNow())) + kLatencyFrames;
}

std::int64_t AudioEngine::Impl::placementFrame() const
{
    // Never into audio that is already mixed, even if the device ran ahead.
    return std::max(dueFrame(), frontier);
}

std::int64_t AudioEngine::Impl::nextFrame() const
{
    return std::max(placementFrame(), timelineEnd);
}

std::int64_t AudioEngine::Impl::takeSpan(std::int64_t frames)
{
    const std::int64_t at = nextFrame();
    timelineEnd = at + std::max<std::int64_t>(frames, 0);
    lastActive = SteadyClock::now();
    idleWakeOwed = true;
    scheduleIdleWake();
    return at;
}

std::int64_t AudioEngine::Impl::framesAhead() const
{
    return timelineEnd - (toneTrack.paused() ? toneTrack.pausedAt() : dueFrame());
}

double AudioEngine::Impl::idlePosition() const
{
    return static_cast<double>(timelineEnd - kLatencyFrames - kLookAheadFrames);
}

void AudioEngine::Impl::scheduleIdleWake()
{
    if (idleWakeOwed && !toneTrack.paused())
        notifier.wakeAt(clock.timeOf(idlePosition()));
    else
        notifier.cancel();
}

WakeNotifier::Verdict AudioEngine::Impl::checkIdleWake()
{
    std::lock_guard lock(mutex);
    if (!idleWakeOwed || toneTrack.paused())
        return {};
    if (busy())
        return {false, clock.timeOf(idlePosition())};
    idleWakeOwed = false;
    return {true, std::nullopt};
}

bool AudioEngine::Impl::nothingToPlay() const
{
    return !toneTrack.pending() && timelineEnd <= frontier && !noiseRing.active();
}

bool AudioEngine::Impl::quietSince(SteadyTime t) const
{
    return nothingToPlay() && t - lastActive >= kRestAfter;
}

void AudioEngine::Impl::wakeOutput()
{
    std::lock_guard lock(outputMutex);
    {
        std::lock_guard mixLock(mutex);
        lastActive = SteadyClock::now();
    }
    if (resting == Rest::None)
        return;
    const Rest was = resting;
    resting = Rest::None;
    if (was == Rest::Device) {
        std::string error;
        if (openDevice(&error))
            return;
        // The device went away while the output rested: report it as a failure
        // and keep time on the silent clock.
        failurePending = true;
        failureReason = "The audio device could not be opened again: " + error;
        lastError = error;
    }
    startSilentClock();
}

void AudioEngine::Impl::restWhenQuiet()
{
    if (resting != Rest::None || (!device && !silentClock))
        return;
    {
        std::lock_guard lock(mutex);
        if (!quietSince(SteadyClock::now()))
            return;
    }
    resting = device ? Rest::Device : Rest::SilentClock;
    closeOutputs();
}

void AudioEngine::Impl::closeOutputs()
{
    device.reset();
    silentClock.reset();
}

bool AudioEngine::Impl::openDevice(std::string* error)
{
    {
        std::lock_guard lock(mutex);
        newOutput = true;
    }
    device = SdlOutput::open(selected, [this](std::int16_t* out, int frames) { render(out, frames); }, error);
    std::lock_guard lock(mutex);
    outputLatency = device ? device->latencyFrames() : 0;
    return device != nullptr;
}

void AudioEngine::Impl::startSilentClock()
{
    {
        std::lock_guard lock(mutex);
        newOutput = true;
        outputLatency = 0;  // nothing is heard: the clock itself is the reference
    }
    silentClock = std::make_unique<SilentClock>([this](std::int16_t* out, int frames) { render(out, frames); });
}

void AudioEngine::Impl::checkDeviceHealth()
{
    if (!device || !device->failed())
        return;
    failurePending = true;
    failureReason = "The audio device \"" + device->name() + "\" stopped";
    const std::string sdlError = SDL_GetError();
    if (!sdlError.empty())
        failureReason += ": " + sdlError;
    device.reset();
    startSilentClock();
    notifier.wakeNow();
}

}  // namespace ditmora::audio
