#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/OutputDevice.h"

namespace ditmora::test {

// An engine whose time and output the test drives: time moves only when the
// test plays frames, and the output takes its blocks as a real device does (one
// block ahead of what is heard), each at the moment it is due. Keying on it is
// timed to the frame, however busy the machine is.
class ManualAudio {
public:
    explicit ManualAudio(audio::AudioEngine& engine) : engine_(engine), port_(std::make_shared<Port>())
    {
        audio::EngineProbe probe(engine_);
        probe.useManualTime();
        probe.setOutputOpener([port = port_](int, int blockFrames, audio::RenderFn render, std::string*) {
            return std::make_unique<Output>(port, blockFrames, std::move(render));
        });
        engine_.open();
    }
    ManualAudio(const ManualAudio&) = delete;
    ManualAudio& operator=(const ManualAudio&) = delete;

    // Plays `frames` of time: the clock moves on by them block by block, and
    // the output takes each block as it falls due.
    void play(std::int64_t frames)
    {
        for (;;) {
            std::int64_t due = 0;
            {
                std::lock_guard lock(port_->mutex);
                if (!port_->render)
                    return;
                if (!port_->started) {
                    // A device takes its first block the moment it opens.
                    port_->started = true;
                    pull();
                }
                due = std::min<std::int64_t>(port_->blockFrames - port_->intoBlock, frames);
            }
            if (due <= 0 && frames <= 0)
                return;
            advance(due);
            frames -= due;
            std::lock_guard lock(port_->mutex);
            port_->intoBlock += due;
            if (port_->intoBlock >= port_->blockFrames) {
                port_->intoBlock = 0;
                pull();
            }
            if (frames <= 0)
                return;
        }
    }
    void playMs(double ms) { play(static_cast<std::int64_t>(ms * audio::kSampleRateHz / 1000.0 + 0.5)); }
    int blockFrames() const
    {
        std::lock_guard lock(port_->mutex);
        return port_->blockFrames;
    }

private:
    struct Port {
        mutable std::mutex mutex;
        audio::RenderFn render;
        int blockFrames = 0;
        std::int64_t intoBlock = 0;  // frames of time played into the current block
        bool started = false;
        std::vector<std::int16_t> buffer;
    };

    class Output final : public audio::OutputDevice {
    public:
        Output(std::shared_ptr<Port> port, int blockFrames, audio::RenderFn render) : port_(std::move(port))
        {
            std::lock_guard lock(port_->mutex);
            port_->render = std::move(render);
            port_->blockFrames = blockFrames;
            port_->intoBlock = 0;
            port_->started = false;
            port_->buffer.assign(2 * static_cast<std::size_t>(blockFrames), 0);
        }
        ~Output() override
        {
            std::lock_guard lock(port_->mutex);
            port_->render = nullptr;
        }
        bool failed() const override { return false; }
        const std::string& name() const override { return name_; }
        std::int64_t latencyFrames() const override { return 0; }

    private:
        std::shared_ptr<Port> port_;
        std::string name_ = "manual";
    };

    // Under the port's mutex.
    void pull() { port_->render(port_->buffer.data(), port_->blockFrames); }
    void advance(std::int64_t frames)
    {
        audio::EngineProbe(engine_).advanceTime(std::chrono::nanoseconds(frames * 1'000'000'000LL / audio::kSampleRateHz));
    }

    audio::AudioEngine& engine_;
    std::shared_ptr<Port> port_;
};

}  // namespace ditmora::test
