#include "support/ToneRecorder.h"

#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"

#include <cstdlib>

namespace ditmora::test {

ToneRecorder::ToneRecorder(audio::AudioEngine& engine, int minGapFrames) : engine_(engine), minGap_(minGapFrames)
{
    audio::EngineProbe(engine_).setOutputTap([this](const std::int16_t* stereo, int frames, std::int64_t first) { onBlock(stereo, frames, first); });
}

ToneRecorder::~ToneRecorder()
{
    audio::EngineProbe(engine_).setOutputTap({});
}

void ToneRecorder::add(std::vector<Burst>& bursts, std::int64_t frame, int value, int minGap)
{
    if (value == 0)
        return;
    if (!bursts.empty() && frame - bursts.back().end < minGap) {
        bursts.back().end = frame + 1;
    } else {
        bursts.push_back({frame, frame + 1, 0});
    }
    if (value > bursts.back().peak)
        bursts.back().peak = value;
}

void ToneRecorder::onBlock(const std::int16_t* stereo, int frames, std::int64_t firstFrame)
{
    std::lock_guard lock(mutex_);
    for (int i = 0; i < frames; ++i)
        add(bursts_, firstFrame + i, std::abs(int(stereo[2 * i])), minGap_);
}

std::vector<ToneRecorder::Burst> ToneRecorder::burstsIn(const std::vector<std::int16_t>& mono, int minGapFrames)
{
    std::vector<Burst> bursts;
    for (std::size_t i = 0; i < mono.size(); ++i)
        add(bursts, static_cast<std::int64_t>(i), std::abs(int(mono[i])), minGapFrames);
    return bursts;
}

std::vector<ToneRecorder::Burst> ToneRecorder::bursts() const
{
    std::lock_guard lock(mutex_);
    return bursts_;
}

std::int64_t ToneRecorder::lastSoundFrame() const
{
    std::lock_guard lock(mutex_);
    return bursts_.empty() ? -1 : bursts_.back().end;
}

void ToneRecorder::clear()
{
    std::lock_guard lock(mutex_);
    bursts_.clear();
}

}  // namespace ditmora::test
