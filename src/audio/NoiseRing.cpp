#include "audio/NoiseRing.h"

#include <algorithm>

namespace ditmora::audio {

NoiseRing::NoiseRing()
{
    for (auto& b : buffers_)
        b.assign(kValues, 0);
}

void NoiseRing::restart()
{
    for (auto& b : buffers_)
        std::fill(b.begin(), b.end(), std::int16_t{0});
    queueHead_ = queuedCount_ = 0;
    finishedHead_ = finishedCount_ = 0;
    readFrame_ = 0;
    filled_ = 0;
    active_ = true;
    draining_ = false;
}

void NoiseRing::queueFilled(int index)
{
    ++filled_;
    queue_[static_cast<std::size_t>((queueHead_ + queuedCount_) % kNoiseBufferCount)] = index;
    ++queuedCount_;
}

std::optional<int> NoiseRing::takeFinished()
{
    if (!active_ || draining_ || finishedCount_ == 0)
        return std::nullopt;
    const int index = finished_[static_cast<std::size_t>(finishedHead_)];
    finishedHead_ = (finishedHead_ + 1) % kNoiseBufferCount;
    --finishedCount_;
    return index;
}

void NoiseRing::settle()
{
    if (active_ && queuedCount_ == 0 && finishedCount_ == 0)
        active_ = false;
}

void NoiseRing::stopAfterQueued()
{
    if (!active_)
        return;
    draining_ = true;
    finishedCount_ = 0;
    if (queuedCount_ == 0)
        active_ = false;
}

void NoiseRing::stopNow()
{
    queuedCount_ = 0;
    finishedCount_ = 0;
    readFrame_ = 0;
    active_ = false;
    draining_ = false;
}

NoiseRing::MixEvents NoiseRing::mixInto(std::int32_t* stereo, int frames)
{
    MixEvents events;
    if (!active_ || paused_)
        return events;
    int done = 0;
    while (done < frames && queuedCount_ > 0) {
        const auto& b = buffers_[static_cast<std::size_t>(queue_[static_cast<std::size_t>(queueHead_)])];
        const int n = std::min(frames - done, kFrames - readFrame_);
        const std::int16_t* src = b.data() + 2 * readFrame_;
        std::int32_t* dst = stereo + 2 * done;
        for (int i = 0; i < 2 * n; ++i)
            dst[i] += src[i];
        readFrame_ += n;
        done += n;
        if (readFrame_ == kFrames) {
            readFrame_ = 0;
            const int played = queue_[static_cast<std::size_t>(queueHead_)];
            queueHead_ = (queueHead_ + 1) % kNoiseBufferCount;
            --queuedCount_;
            if (!draining_) {
                finished_[static_cast<std::size_t>((finishedHead_ + finishedCount_) % kNoiseBufferCount)] = played;
                ++finishedCount_;
                events.bufferFinished = true;
            }
        }
    }
    if (draining_ && queuedCount_ == 0) {
        active_ = false;
        draining_ = false;
        events.wentInactive = true;
    }
    return events;
}

}  // namespace ditmora::audio
