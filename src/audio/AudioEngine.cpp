#include "audio/AudioEngine.h"

#include <QCoreApplication>

#include <cmath>

#include "audio/EngineImpl.h"
#include "audio/SidetoneVoice.h"
#include "audio/SpeechVoice.h"

namespace ditmora::audio {

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}

AudioEngine::~AudioEngine() = default;

int AudioEngine::deviceCount() const
{
    std::lock_guard lock(impl_->outputMutex);
    return impl_->sdl.outputCount();
}

std::string AudioEngine::deviceName(int index) const
{
    std::lock_guard lock(impl_->outputMutex);
    return impl_->sdl.outputName(index);
}

bool AudioEngine::open(int index)
{
    Impl& e = *impl_;
    std::lock_guard lock(e.outputMutex);
    e.closeOutputs();
    e.resting = Impl::Rest::None;
    e.selected = index;
    e.failurePending = false;

    std::string error;
    if (e.opener || e.sdl.ensureStarted())
        e.openDevice(&error);
    else
        error = QCoreApplication::translate("AudioEngine", "Audio could not start: %1")
                    .arg(QString::fromStdString(e.sdl.error()))
                    .toStdString();
    if (e.device) {
        e.lastError.clear();
        return true;
    }
    e.lastError = error;
    e.startSilentClock();
    return false;
}

bool AudioEngine::selectDevice(int index)
{
    return open(index);
}

AudioEngine::LiveUse::LiveUse(Impl& engine, int blockFrames) : engine_(engine), blockFrames_(blockFrames)
{
    engine_.addLiveUse(blockFrames_);
}

AudioEngine::LiveUse::~LiveUse()
{
    engine_.removeLiveUse(blockFrames_);
}

std::unique_ptr<AudioEngine::LiveUse> AudioEngine::beginLiveUse(int blockFrames)
{
    return std::make_unique<LiveUse>(*impl_, blockFrames);
}

int AudioEngine::selectedDevice() const
{
    std::lock_guard lock(impl_->outputMutex);
    return impl_->selected;
}

std::string AudioEngine::outputName() const
{
    std::lock_guard lock(impl_->outputMutex);
    if (!impl_->device)
        return {};
    if (impl_->selected >= 0)
        return impl_->device->name();
    return impl_->sdl.defaultOutputName();
}

std::string AudioEngine::lastError() const
{
    std::lock_guard lock(impl_->outputMutex);
    return impl_->lastError;
}

bool AudioEngine::takeDeviceFailure(std::string* reason)
{
    std::lock_guard lock(impl_->outputMutex);
    impl_->checkDeviceHealth();
    if (!impl_->failurePending)
        return false;
    impl_->failurePending = false;
    if (reason)
        *reason = impl_->failureReason;
    return true;
}

void AudioEngine::setMasterGain(std::uint16_t left, std::uint16_t right)
{
    std::lock_guard lock(impl_->mutex);
    impl_->gain = MasterGain{left, right};
}

ToneVoice& AudioEngine::tone()
{
    return impl_->tone;
}

NoiseVoice& AudioEngine::noise()
{
    return impl_->noise;
}

SpeechVoice& AudioEngine::speech()
{
    return impl_->speech;
}

SidetoneVoice& AudioEngine::sidetone()
{
    return impl_->sidetone;
}

std::int64_t AudioEngine::now() const
{
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::int64_t>(std::floor(impl_->positionNow()));
}

std::int64_t AudioEngine::nextFrame() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->nextFrame();
}

std::int64_t AudioEngine::timelineEnd() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->timelineEnd;
}

std::int64_t AudioEngine::takeSpan(std::int64_t frames)
{
    impl_->wakeOutput();
    std::lock_guard lock(impl_->mutex);
    return impl_->takeSpan(frames);
}

std::chrono::steady_clock::time_point AudioEngine::heardTime(std::int64_t frame) const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->clock.timeOf(static_cast<double>(frame + impl_->outputLatency));
}

std::int64_t AudioEngine::heardFrame() const
{
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::int64_t>(std::floor(impl_->positionNow())) - impl_->outputLatency;
}

void AudioEngine::setWakeCallback(std::function<void()> wake)
{
    impl_->notifier.setCallback(std::move(wake));
}

}  // namespace ditmora::audio
