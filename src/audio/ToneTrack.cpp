#include "audio/ToneTrack.h"

#include <algorithm>
#include <utility>

namespace ditmora::audio {

std::vector<std::int16_t> toneSamplesToPcm(const std::vector<std::uint8_t>& samples)
{
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   // 255 widens to 32768, one past the 16-bit range: it saturates,
                   // as the mixer would have clipped it.
                   [](std::uint8_t s) { return static_cast<std::int16_t>(std::min(toneSampleToPcm(s), 32767)); });
    return pcm;
}

ToneTrack::Released ToneTrack::place(std::vector<std::uint8_t> samples, std::int64_t at)
{
    return place(toneSamplesToPcm(samples), at);
}

ToneTrack::Released ToneTrack::place(std::vector<std::int16_t> samples, std::int64_t at)
{
    Released released;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->unmixedLeft()) {
            ++it;
        } else {
            released.push_back(std::move(it->samples));
            it = queue_.erase(it);
        }
    }
    last_ = {at, at + static_cast<std::int64_t>(samples.size())};
    queue_.push_back(Placed{std::move(samples), at, 0});
    return released;
}

ToneTrack::Released ToneTrack::stop()
{
    Released released;
    for (auto& placed : queue_)
        released.push_back(std::move(placed.samples));
    queue_.clear();
    last_ = {};
    paused_ = false;
    return released;
}

void ToneTrack::pause(std::int64_t frontier)
{
    if (paused_)
        return;
    paused_ = true;
    pausedAt_ = frontier;
}

std::int64_t ToneTrack::resume(std::int64_t at)
{
    if (!paused_)
        return 0;
    paused_ = false;
    const std::int64_t shift = at - pausedAt_;
    for (auto& placed : queue_)
        if (placed.unmixedLeft())
            placed.start += shift;
    if (last_.end > pausedAt_) {
        last_.start += shift;
        last_.end += shift;
    }
    return shift;
}

bool ToneTrack::pending() const
{
    return std::any_of(queue_.begin(), queue_.end(), [](const Placed& p) { return p.unmixedLeft(); });
}

void ToneTrack::mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames)
{
    if (paused_)
        return;
    for (auto& placed : queue_)
        placed.mixInto(stereo, firstFrame, frames);
}

void ToneTrack::Placed::mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames)
{
    const std::int64_t from = std::max(firstFrame - start, consumed);
    const std::int64_t to = std::min(firstFrame + frames - start, size());
    for (std::int64_t i = from; i < to; ++i) {
        const std::int32_t v = samples[static_cast<std::size_t>(i)];
        std::int32_t* frame = stereo + 2 * (start + i - firstFrame);
        frame[0] += v;
        frame[1] += v;
    }
    consumed = std::max(consumed, to);
}

}  // namespace ditmora::audio
