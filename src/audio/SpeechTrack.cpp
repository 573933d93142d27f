#include "audio/SpeechTrack.h"

#include <algorithm>
#include <utility>

namespace ditmora::audio {

namespace {

// Mixed samples are released in steps of this many, so a long sentence does not
// keep all of itself in memory and the vector is not shifted on every block.
constexpr std::int64_t kReleaseStep = 8192;

}  // namespace

void SpeechTrack::begin(std::int64_t cut)
{
    std::erase_if(tails_, [](const Sentence& s) { return !s.unmixedLeft(); });
    current_.cutAt(cut);
    if (current_.unmixedLeft())
        tails_.push_back(std::move(current_));
    current_ = Sentence{};
    complete_ = false;
}

void SpeechTrack::append(const std::int16_t* samples, int count, std::int64_t at)
{
    if (count <= 0)
        return;
    if (!current_.placed) {
        current_.start = at;
        current_.origin = at;
        current_.placed = true;
    }
    current_.samples.insert(current_.samples.end(), samples, samples + count);
}

void SpeechTrack::finish()
{
    complete_ = true;
}

void SpeechTrack::stop()
{
    current_ = Sentence{};
    tails_.clear();
    complete_ = true;
}

bool SpeechTrack::sounding(std::int64_t due) const
{
    if (!complete_)
        return true;
    return current_.placed && due < current_.end();
}

void SpeechTrack::mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames)
{
    for (auto& tail : tails_)
        tail.mixInto(stereo, firstFrame, frames);
    if (!current_.placed)
        return;
    current_.mixInto(stereo, firstFrame, frames);
    const std::int64_t blockEnd = firstFrame + frames;
    if (!complete_ && !current_.unmixedLeft() && current_.end() < blockEnd) {
        // The synthesis fell behind the mixer: the next piece starts with the
        // next block instead of being skipped over.
        current_.start = blockEnd - current_.size();
    }
    current_.releaseMixed();
}

std::size_t SpeechTrack::heldSamples() const
{
    std::size_t n = current_.samples.size();
    for (const auto& tail : tails_)
        n += tail.samples.size();
    return n;
}

void SpeechTrack::Sentence::cutAt(std::int64_t frame)
{
    // What has been mixed stays; so does what lies before the cut.
    const std::int64_t keep = std::clamp(frame - start, consumed, size());
    samples.resize(static_cast<std::size_t>(keep));
}

void SpeechTrack::Sentence::mixInto(std::int32_t* stereo, std::int64_t firstFrame, int frames)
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

void SpeechTrack::Sentence::releaseMixed()
{
    if (consumed < kReleaseStep)
        return;
    samples.erase(samples.begin(), samples.begin() + consumed);
    start += consumed;
    consumed = 0;
}

}  // namespace ditmora::audio
