#include "audio/EngineProbe.h"

#include "audio/EngineImpl.h"

namespace ditmora::audio {

EngineProbe::EngineProbe(AudioEngine& engine) : impl_(*engine.impl_) {}

void EngineProbe::setOutputTap(OutputTap tap)
{
    std::lock_guard lock(impl_.tapMutex);
    impl_.tap = std::move(tap);
}

void EngineProbe::setOutputOpener(OutputOpener opener)
{
    std::lock_guard lock(impl_.outputMutex);
    impl_.opener = std::move(opener);
}

void EngineProbe::useManualTime()
{
    if (impl_.manualTime.load())
        return;
    impl_.manualTicks.store(SteadyClock::now().time_since_epoch().count());
    impl_.manualTime.store(true);
}

void EngineProbe::advanceTime(std::chrono::nanoseconds by)
{
    impl_.manualTicks.fetch_add(std::chrono::duration_cast<SteadyClock::duration>(by).count());
}

int EngineProbe::outputBlockFrames() const
{
    std::lock_guard lock(impl_.mutex);
    return impl_.blockFrames;
}

bool EngineProbe::resting() const
{
    std::lock_guard lock(impl_.outputMutex);
    return impl_.resting != AudioEngine::Impl::Rest::None;
}

bool EngineProbe::isSilentClock() const
{
    std::lock_guard lock(impl_.outputMutex);
    if (impl_.resting == AudioEngine::Impl::Rest::Device)
        return impl_.sdl.driverIsSilent();
    return !impl_.device || impl_.sdl.driverIsSilent();
}

ToneVoice::Placement EngineProbe::tonePlacement() const
{
    std::lock_guard lock(impl_.mutex);
    return {impl_.toneTrack.start(), impl_.toneTrack.end()};
}

ToneVoice::Placement EngineProbe::speechPlacement() const
{
    std::lock_guard lock(impl_.mutex);
    if (!impl_.speechTrack.placed())
        return {};
    return {impl_.speechTrack.start(), impl_.speechTrack.end()};
}

}  // namespace ditmora::audio
