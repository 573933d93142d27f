#pragma once

// What the mixer hands the sound device, recorded through its tap: what the
// listener hears, after the master gain.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace ditmora::test {

// Everything the mixer produced, by frame.
class TapRecorder {
public:
    explicit TapRecorder(audio::AudioEngine& engine) : engine_(engine)
    {
        audio::EngineProbe(engine).setOutputTap([this](const std::int16_t* stereo, int frames, std::int64_t first) {
            std::lock_guard lock(mutex_);
            if (samples_.empty())
                base_ = first;
            // Blocks follow one another; a gap (never expected) is kept as silence.
            const std::int64_t at = (first - base_) * 2;
            if (at > std::int64_t(samples_.size()))
                samples_.resize(std::size_t(at), 0);
            samples_.resize(std::size_t(at));
            samples_.insert(samples_.end(), stereo, stereo + 2 * frames);
        });
    }
    ~TapRecorder() { audio::EngineProbe(engine_).setOutputTap({}); }

    std::int64_t recordedFrames() const
    {
        std::lock_guard lock(mutex_);
        return std::int64_t(samples_.size() / 2);
    }
    std::vector<std::int16_t> samples() const
    {
        std::lock_guard lock(mutex_);
        return samples_;
    }

private:
    audio::AudioEngine& engine_;
    mutable std::mutex mutex_;
    std::int64_t base_ = 0;
    std::vector<std::int16_t> samples_;
};

inline std::int64_t firstSoundFrame(const std::vector<std::int16_t>& stereo)
{
    for (std::size_t i = 0; i < stereo.size(); ++i)
        if (stereo[i] != 0)
            return std::int64_t(i / 2);
    return -1;
}

}  // namespace ditmora::test
