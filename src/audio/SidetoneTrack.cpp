#include "audio/SidetoneTrack.h"

#include <algorithm>

namespace ditmora::audio {

namespace {

// An open tone's end: far beyond any sitting, yet safe to round to 64 bits.
constexpr double kOpenEnd = 1e15;

}  // namespace

SidetoneTrack::SidetoneTrack() : synth_(morse::SynthOptions{}), mono_(kMaxMixFrames)
{
    spans_.reserve(16);
}

void SidetoneTrack::setSynth(const morse::SynthOptions& options)
{
    synth_ = morse::StandardSynth(options);
}

void SidetoneTrack::setLive(bool live, std::int64_t frame)
{
    silence(frame);
    queue_.clear();
    live_ = live;
}

void SidetoneTrack::mixInto(std::int32_t* stereo, std::int64_t first, int frames)
{
    const std::int64_t end = first + frames;
    KeyLineEdge edge;
    while (queue_.pop(edge)) {
        if (live_)
            play(edge, first);
    }
    if (spans_.empty())
        return;
    const int n = std::min(frames, kMaxMixFrames);
    synth_.render(spans_, first, n, mono_.data());
    for (int i = 0; i < n; ++i) {
        stereo[2 * i] += mono_[i];
        stereo[2 * i + 1] += mono_[i];
    }
    std::erase_if(spans_, [&](const morse::ToneSpan& s) { return synth_.endSample(s) <= end; });
}

void SidetoneTrack::play(const KeyLineEdge& edge, std::int64_t blockStart)
{
    const double h = synth_.halfRise();
    if (edge.down) {
        if (soundDown_ || spans_.size() == spans_.capacity())
            return;
        const std::int64_t late = std::max<std::int64_t>(0, blockStart - edge.frame);
        // The keyed frame of the last key-up is its sound frame less the delay.
        const bool newRun = edge.frame - (lastSoundUp_ - delay_) >= kKeyingRunGapFrames;
        delay_ = newRun ? late : std::max(delay_, late);
        const std::int64_t at = std::max(edge.frame + delay_, lastSoundUp_);
        spans_.push_back({static_cast<double>(at) + h, kOpenEnd});
        soundDown_ = true;
        lastSoundDown_ = at;
        return;
    }
    if (!soundDown_)
        return;
    const std::int64_t keyedEnd = edge.frame + delay_;
    const std::int64_t at = std::max({keyedEnd, blockStart, lastSoundDown_ + 1});
    // The mixer fell behind the run's delay: the rest of the run keeps the new one.
    delay_ = std::max(delay_, at - edge.frame);
    spans_.back().end = static_cast<double>(at) + h;
    soundDown_ = false;
    lastSoundUp_ = at;
}

void SidetoneTrack::silence(std::int64_t at)
{
    if (!soundDown_)
        return;
    const std::int64_t end = std::max(at, lastSoundDown_ + 1);
    spans_.back().end = static_cast<double>(end) + synth_.halfRise();
    soundDown_ = false;
    lastSoundUp_ = end;
}

bool SidetoneTrack::sounding(std::int64_t frontier) const
{
    if (soundDown_)
        return true;
    return std::any_of(spans_.begin(), spans_.end(),
                       [&](const morse::ToneSpan& s) { return synth_.endSample(s) > frontier; });
}

}  // namespace ditmora::audio
