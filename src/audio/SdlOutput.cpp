#include "audio/SdlOutput.h"

#include <QCoreApplication>

#include <algorithm>

#include "audio/EngineTiming.h"

namespace ditmora::audio {

namespace {

// PulseAudio's default for the size of each request a stream gets: 20 ms, or a
// quarter of the stream's buffer where that is shorter.
std::int64_t pulseRequestFrames(int blockFrames)
{
    return std::min<std::int64_t>(blockFrames / 4, std::int64_t(kSampleRate) * 20 / 1000);
}

}  // namespace

std::int64_t outputLatencyFrames(const char* driver, int blockFrames)
{
    const std::string name = driver ? driver : "";
    // The dummy and disk drivers "play" a block the moment it is mixed.
    if (name == "dummy" || name == "disk")
        return 0;
    if (name == "pulseaudio") {
        // SDL asks the server for a total latency of one block and hands it each
        // block as soon as the one before is taken. The server splits that
        // latency: it asks the sink for (block - 2 requests) / 2 and keeps the
        // rest in the stream's own buffer, which a block just mixed waits
        // behind. The sink's part is at most what was asked and often far less
        // (a null sink, a sink another program runs at a lower latency), so the
        // sound is reckoned heard once the stream's buffer has played: where
        // the sink holds more, the display leads the sound by at most the
        // sink's part (6 ms with 512-frame blocks, 26 ms with 2048), as a light
        // does the sound it belongs to.
        const std::int64_t sinkPart = std::max<std::int64_t>(0, (blockFrames - 2 * pulseRequestFrames(blockFrames)) / 2);
        return blockFrames - sinkPart;
    }
    // A device without a server plays a block once the one before it has
    // drained: one block later.
    return blockFrames;
}

SdlAudioSystem::SdlAudioSystem()
{
    ensureStarted();
}

SdlAudioSystem::~SdlAudioSystem()
{
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioSystem::ensureStarted()
{
    if (started_)
        return true;
    // SDL would otherwise install handlers that swallow SIGINT and SIGTERM, and
    // the program could no longer be ended from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    error_ = started_ ? std::string() : std::string(SDL_GetError());
    return started_;
}

std::string SdlAudioSystem::driverName() const
{
    const char* name = started_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

bool SdlAudioSystem::driverKeepsNoBuffer() const
{
    const std::string driver = driverName();
    return driver == "dummy" || driver == "disk";
}

bool SdlAudioSystem::driverIsSilent() const
{
    return driverName() == "dummy";
}

int SdlAudioSystem::outputCount() const
{
    return started_ ? std::max(0, SDL_GetNumAudioDevices(0)) : 0;
}

std::string SdlAudioSystem::outputName(int index) const
{
    const char* name = started_ ? SDL_GetAudioDeviceName(index, 0) : nullptr;
    return name ? name : "";
}

std::string SdlAudioSystem::defaultOutputName() const
{
#if SDL_VERSION_ATLEAST(2, 24, 0)
    char* name = nullptr;
    SDL_AudioSpec spec{};
    if (!started_ || SDL_GetDefaultAudioInfo(&name, &spec, 0) != 0 || !name)
        return {};
    std::string result(name);
    SDL_free(name);
    return result;
#else
    return {};
#endif
}

SdlOutput::SdlOutput(RenderFn render, std::string name)
    : render_(std::move(render)), name_(std::move(name))
{
}

std::unique_ptr<SdlOutput> SdlOutput::open(int index, int blockFrames, RenderFn render, std::string* error)
{
    std::string name;
    if (index >= 0) {
        // SDL treats a null name as "the default device", so an index that no
        // longer exists must fail here rather than quietly open something else.
        const char* sdlName = SDL_GetAudioDeviceName(index, 0);
        if (!sdlName) {
            *error = QCoreApplication::translate("AudioEngine", "No audio output device number %1").arg(index).toStdString();
            return nullptr;
        }
        name = sdlName;
    }

    std::unique_ptr<SdlOutput> output(new SdlOutput(std::move(render), name));
    SDL_AudioSpec want{};
    want.freq = kSampleRateHz;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(blockFrames);
    want.callback = &SdlOutput::callback;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants, so the
    // mixer always sees exactly this format and block size.
    output->device_ = SDL_OpenAudioDevice(index >= 0 ? name.c_str() : nullptr, 0, &want, &have, 0);
    if (output->device_ == 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    if (output->name_.empty())
        output->name_ = "default";
    output->latency_ = outputLatencyFrames(SDL_GetCurrentAudioDriver(), have.samples);
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlOutput::~SdlOutput()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
}

bool SdlOutput::failed() const
{
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SDLCALL SdlOutput::callback(void* self, Uint8* stream, int len)
{
    auto* output = static_cast<SdlOutput*>(self);
    output->render_(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

}  // namespace ditmora::audio
