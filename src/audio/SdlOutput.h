#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "audio/OutputDevice.h"

namespace ditmora::audio {

// How many frames after it is mixed a block's first frame is heard, on an
// output of SDL's `driver` pulling blocks of `blockFrames`.
std::int64_t outputLatencyFrames(const char* driver, int blockFrames);

// Holds SDL's audio subsystem for as long as it lives. SDL counts these, so the
// engine's use does not disturb anyone else's.
class SdlAudioSystem {
public:
    SdlAudioSystem();
    ~SdlAudioSystem();
    SdlAudioSystem(const SdlAudioSystem&) = delete;
    SdlAudioSystem& operator=(const SdlAudioSystem&) = delete;

    // Tries again after a failed start (a sound server that came up later).
    bool ensureStarted();
    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    // The driver SDL chose ("pulseaudio", "alsa", "dummy", ...), empty if none.
    std::string driverName() const;
    // True for a driver that takes each block the moment it is mixed and keeps
    // no buffer that could run dry (SDL's dummy and disk drivers).
    bool driverKeepsNoBuffer() const;
    // True for a driver nobody hears (SDL's dummy driver).
    bool driverIsSilent() const;

    int outputCount() const;
    std::string outputName(int index) const;
    // What the system's default output is called now; empty when the driver
    // cannot say.
    std::string defaultOutputName() const;

private:
    bool started_ = false;
    std::string error_;
};

// One open SDL output device: 16-bit stereo at 22050 Hz in blocks of the size
// asked for, pulling its samples from a render function on SDL's audio thread.
class SdlOutput final : public OutputDevice {
public:
    // index -1 opens the system default. Returns null and sets *error on failure.
    static std::unique_ptr<SdlOutput> open(int index, int blockFrames, RenderFn render, std::string* error);
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    bool failed() const override;
    const std::string& name() const override { return name_; }
    std::int64_t latencyFrames() const override { return latency_; }

private:
    SdlOutput(RenderFn render, std::string name);
    static void SDLCALL callback(void* self, Uint8* stream, int len);

    RenderFn render_;
    std::string name_;
    SDL_AudioDeviceID device_ = 0;
    std::int64_t latency_ = 0;
};

}  // namespace ditmora::audio
