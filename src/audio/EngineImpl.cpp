#include "audio/EngineImpl.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace ditmora::audio {

namespace {

// How often the notifier asks SDL whether the device is still there. Polled so
// that a vanished device is replaced by the silent clock even when nobody calls
// takeDeviceFailure().
constexpr auto kHealthCheckInterval = std::chrono::milliseconds(100);

}  // namespace

AudioEngine::Impl::Impl()
    : clock(timeNow(), kBlockFrames),
      accumulator(2 * kMaxMixFrames),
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
      sidetoneNotifier([] { return WakeNotifier::Verdict{}; }, [] {}, std::chrono::hours(1)),
      tone(*this),
      noise(*this),
      speech(*this),
      sidetone(*this)
{
    // The mixer always has something driving it, so the voices move in real time
    // even before open() and on machines without any sound device.
    std::lock_guard lock(outputMutex);
    startSilentClock();
}

AudioEngine::Impl::~Impl()
{
    notifier.shutdown();
    sidetoneNotifier.shutdown();
    std::lock_guard lock(outputMutex);
    closeOutputs();
}

void AudioEngine::Impl::render(std::int16_t* out, int frames)
{
    while (frames > 0) {
        const int n = std::min(frames, kMaxMixFrames);
        std::int64_t first = 0;
        NoiseRing::MixEvents events;
        bool started = false;
        // The live key decides its key line up to the present first, outside
        // the lock: its edges are queued for the sidetone mixed below.
        const bool keyed = sidetone.drive();
        {
            std::lock_guard lock(mutex);
            const SteadyTime t = timeNow();
            started = followOutputStart(t);
            const double pos = clock.positionAt(t);
            if (!clock.held(t) && static_cast<double>(frontier) < pos - kResyncFrames) {
                // The device took nothing for a long while (a machine held up or
                // suspended, a device that hung): the clock steps back to where
                // the device is, so what was placed is heard late rather than
                // skipped. Whoever waits on the clock waits longer with it.
                clock.release(t, static_cast<double>(frontier));
            }
            first = frontier;
            std::fill_n(accumulator.begin(), 2 * n, 0);
            toneTrack.mixInto(accumulator.data(), first, n);
            speechTrack.mixInto(accumulator.data(), first, n);
            events = noiseRing.mixInto(accumulator.data(), n);
            sidetoneTrack.mixInto(accumulator.data(), first, n);
            applyGain(accumulator.data(), out, n, gain);
            frontier += n;
            if (outputStart == OutputStart::Prebuffered && firstBlockEnd == 0)
                firstBlockEnd = frontier;
            if (!nothingToPlay())
                lastActive = t;
            clock.observeBlock(t, frontier);
        }
        {
            std::lock_guard lock(tapMutex);
            if (tap)
                tap(out, n, first);
        }
        // The clock started moving with something placed: whoever waits on it
        // (the player's turn, a display step) looks again.
        if (started || events.bufferFinished || events.wentInactive)
            notifier.wakeNow();
        if (keyed)
            sidetoneNotifier.wakeNow();
        out += 2 * n;
        frames -= n;
    }
}

void AudioEngine::Impl::beginOutput(int frames)
{
    blockFrames = frames;
    clock.setBlockFrames(frames);
    const SteadyTime t = timeNow();
    const auto present = static_cast<std::int64_t>(std::floor(clock.positionAt(t)));
    // A new device carries on where the old one stopped, so nothing placed
    // meanwhile is lost; but not ahead of the clock (what the old device mixed
    // ahead died with it), and not from far behind it (after a rest it starts at
    // the present).
    if (frontier < present - kResyncFrames)
        frontier = present;
    frontier = std::min(frontier, present);
    clock.hold(t, static_cast<double>(frontier));
    heldAt = frontier;
    outputStart = OutputStart::Opening;
    firstBlockEnd = 0;
}

bool AudioEngine::Impl::followOutputStart(SteadyTime t)
{
    // Half a block's time: blocks asked for back to back only fill the device's
    // buffer; a block asked for this long after the one before means the device
    // has been playing what it was given.
    const auto playingGap = std::chrono::microseconds(1'000'000LL * blockFrames / kSampleRateHz / 2);
    switch (outputStart) {
    case OutputStart::Opening:
        outputStart = OutputStart::Prebuffered;
        lastStartBlock = t;
        return false;
    case OutputStart::Prebuffered:
        if (!clock.held(t)) {
            // It never started within the longest hold; the clock already runs.
            outputStart = OutputStart::Playing;
            return false;
        }
        if (t - lastStartBlock < playingGap) {
            lastStartBlock = t;
            return false;
        }
        // The first block is being heard now: the clock starts from its end, the
        // point it would have reached had the device played at once.
        outputStart = OutputStart::Playing;
        clock.release(t, static_cast<double>(firstBlockEnd));
        scheduleIdleWake();
        return timelineEnd > heldAt;
    case OutputStart::Playing:
        break;
    }
    return false;
}

std::int64_t AudioEngine::Impl::dueFrame() const
{
    return static_cast<std::int64_t>(std::floor(positionNow())) + kLatencyFrames;
}

std::int64_t AudioEngine::Impl::placementFrame() const
{
    // Never into audio that is already mixed, even if the device ran ahead.
    const std::int64_t at = std::max(dueFrame(), frontier);
    // A new output takes its first block the moment it opens. With long blocks
    // a run's first character could be alone in it, and the next one, placed a
    // moment later, would land after the block: a gap that grows with the block.
    // So the run starts after that first block, and the player has the time the
    // output takes to start to place what follows.
    if (outputStart != OutputStart::Playing && blockFrames > kBlockFrames)
        return std::max(at, heldAt + blockFrames);
    return at;
}

std::int64_t AudioEngine::Impl::nextFrame() const
{
    return std::max(placementFrame(), timelineEnd);
}

std::int64_t AudioEngine::Impl::takeSpan(std::int64_t frames)
{
    const std::int64_t at = nextFrame();
    timelineEnd = at + std::max<std::int64_t>(frames, 0);
    lastActive = timeNow();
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
    return static_cast<double>(timelineEnd - kLatencyFrames - lookAhead());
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
    // Live keying keeps the output open: its next key-down must not wait
    // for a device to start.
    return !toneTrack.pending() && timelineEnd <= frontier && !noiseRing.active() && !sidetoneTrack.live() &&
           !sidetoneTrack.sounding(frontier);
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
        lastActive = timeNow();
    }
    if (resting == Rest::None)
        return;
    const Rest was = resting;
    resting = Rest::None;
    if (was == Rest::Device)
        reopenDevice();
    else
        startSilentClock();
}

void AudioEngine::Impl::reopenDevice()
{
    std::string error;
    if (openDevice(&error))
        return;
    // The device went away meanwhile: report it as a failure and keep time on
    // the silent clock.
    failurePending = true;
    failureReason = QCoreApplication::translate("AudioEngine", "The audio device could not be opened again: %1")
                        .arg(QString::fromStdString(error))
                        .toStdString();
    lastError = error;
    startSilentClock();
}

void AudioEngine::Impl::restWhenQuiet()
{
    if (resting != Rest::None || (!device && !silentClock))
        return;
    {
        std::lock_guard lock(mutex);
        if (!quietSince(timeNow()))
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

int AudioEngine::Impl::ordinaryBlockFrames() const
{
    // The dummy and disk drivers keep no buffer that could run dry; the shorter
    // block keeps their stops and starts as quick as before.
    if (!opener && sdl.driverKeepsNoBuffer())
        return kBlockFrames;
    return kPlayBlockFrames;
}

int AudioEngine::Impl::wantedBlockFrames() const
{
    return liveBlocks.empty() ? ordinaryBlockFrames() : std::min(kBlockFrames, *liveBlocks.begin());
}

void AudioEngine::Impl::addLiveUse(int frames)
{
    std::lock_guard lock(outputMutex);
    liveBlocks.insert(std::clamp(frames, kMinBlockFrames, kBlockFrames));
    if (!device || deviceBlockFrames <= wantedBlockFrames())
        return;
    // What the old device had mixed ahead dies with it; the new one mixes it
    // again from the present on, so nothing placed is lost.
    closeOutputs();
    reopenDevice();
}

void AudioEngine::Impl::removeLiveUse(int frames)
{
    std::lock_guard lock(outputMutex);
    const auto it = liveBlocks.find(std::clamp(frames, kMinBlockFrames, kBlockFrames));
    if (it != liveBlocks.end())
        liveBlocks.erase(it);
}

bool AudioEngine::Impl::openDevice(std::string* error)
{
    const int frames = wantedBlockFrames();
    {
        std::lock_guard lock(mutex);
        beginOutput(frames);
    }
    RenderFn render = [this](std::int16_t* out, int n) { this->render(out, n); };
    if (opener)
        device = opener(selected, frames, std::move(render), error);
    else
        device = SdlOutput::open(selected, frames, std::move(render), error);
    deviceBlockFrames = frames;
    std::lock_guard lock(mutex);
    outputLatency = device ? device->latencyFrames() : 0;
    return device != nullptr;
}

void AudioEngine::Impl::startSilentClock()
{
    {
        std::lock_guard lock(mutex);
        beginOutput(kBlockFrames);
        outputLatency = 0;  // nothing is heard: the clock itself is the reference
    }
    silentClock = std::make_unique<SilentClock>([this](std::int16_t* out, int frames) { render(out, frames); });
}

void AudioEngine::Impl::checkDeviceHealth()
{
    if (!device || !device->failed())
        return;
    failurePending = true;
    const QString name = QString::fromStdString(device->name());
    const std::string sdlError = SDL_GetError();
    failureReason = (sdlError.empty()
                         ? QCoreApplication::translate("AudioEngine", "The audio device \"%1\" stopped").arg(name)
                         : QCoreApplication::translate("AudioEngine", "The audio device \"%1\" stopped: %2")
                               .arg(name, QString::fromStdString(sdlError)))
                        .toStdString();
    device.reset();
    startSilentClock();
    notifier.wakeNow();
}

}  // namespace ditmora::audio
