#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/RenderFn.h"

namespace ditmora::audio {

// One open output device: it pulls mixed blocks through the render function on a
// thread of its own, from the moment it is opened until it is destroyed.
class OutputDevice {
public:
    virtual ~OutputDevice() = default;  // closes the device; no render call runs after it returns

    // True when the device stopped by itself (it was unplugged or failed).
    virtual bool failed() const = 0;
    virtual const std::string& name() const = 0;
    // How long a mixed frame waits in the device's buffers before it is heard.
    virtual std::int64_t latencyFrames() const = 0;
};

// Opens device `index` (-1: the system default), pulling blocks of `blockFrames`;
// null with *error set on failure.
using OutputOpener =
    std::function<std::unique_ptr<OutputDevice>(int index, int blockFrames, RenderFn render, std::string* error)>;

// Sees a block the mixer produced, after gain, with the clock position of its
// first frame. Called on the audio thread.
using OutputTap = std::function<void(const std::int16_t* stereo, int frames, std::int64_t firstFrame)>;

}  // namespace ditmora::audio
