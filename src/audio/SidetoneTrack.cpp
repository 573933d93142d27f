#include "audio/SidetoneTrack.h"

#include <algorithm>

#include "audio/AudioEngine.h"

namespace ditmora::audio {

namespace {

// An open tone's end: far beyond any sitting, yet safe to round to 64 bits.
constexpr double kOpenEnd = 1e15;

// The largest block the engine mixes at once.
constexpr int kMaxFrames = 4096;

}  // namespace

SidetoneTrack::SidetoneTrack() : synth_(morse::SynthOptions{}), mono_(kMaxFrames)
{
    pending_.reserve(64);
    fresh_.reserve(64);
    keyed_.reserve(256);
    spans_.reserve(16);
}

void SidetoneTrack::setSynth(const morse::SynthOptions& options)
{
    synth_ = morse::StandardSynth(options);
}

void SidetoneTrack::attach(keying::KeySource* source, std::int64_t frame)
{
    settle();
    silence(frame);
    source_ = source;
    horizon_ = std::max(horizon_, frame);
    if (source_)
        source_->reset(frame);
    pending_.clear();
    for (auto& since : closedSince_)
        since.reset();
    stuck_ = false;
    keyDown_ = false;
}

void SidetoneTrack::push(const keying::ContactChange& change)
{
    if (source_)
        pending_.push_back(change);
}

bool SidetoneTrack::mixInto(std::int32_t* stereo, std::int64_t first, int frames, std::int64_t horizon)
{
    const std::int64_t end = first + frames;
    // Never back: a clock that steps back after a stall leaves the key where it was.
    horizon_ = std::max(horizon_, horizon + 1);
    bool changed = false;
    fresh_.clear();
    if (source_) {
        for (const keying::ContactChange& change : pending_) {
            auto& since = closedSince_[static_cast<int>(change.contact)];
            if (change.closed)
                since = change.frame;
            else
                since.reset();
            if (!stuck_) {
                source_->contact(change);
                continue;
            }
            // A stuck key comes back once every contact is open again.
            if (std::none_of(std::begin(closedSince_), std::end(closedSince_), [](const auto& s) { return s.has_value(); })) {
                stuck_ = false;
                changed = true;
                source_->reset(change.frame);
            }
        }
        pending_.clear();
        if (checkStuck(horizon_))
            changed = true;
        if (!stuck_)
            source_->advance(horizon_, fresh_);
    }
    for (const keying::KeyEdge& edge : fresh_) {
        keyDown_ = edge.down;
        keyed_.push_back(edge);
        play(edge, first);
        changed = true;
    }

    if (!spans_.empty()) {
        const int n = std::min(frames, kMaxFrames);
        synth_.render(spans_, first, n, mono_.data());
        for (int i = 0; i < n; ++i) {
            stereo[2 * i] += mono_[i];
            stereo[2 * i + 1] += mono_[i];
        }
        std::erase_if(spans_, [&](const morse::ToneSpan& s) { return synth_.endSample(s) <= end; });
    }
    return changed;
}

bool SidetoneTrack::checkStuck(std::int64_t horizon)
{
    if (stuck_ || stuckLimit_ <= 0)
        return false;
    std::optional<std::int64_t> earliest;
    for (const auto& since : closedSince_) {
        if (since && (!earliest || *since < *earliest))
            earliest = since;
    }
    if (!earliest || *earliest + stuckLimit_ >= horizon)
        return false;
    const std::int64_t at = *earliest + stuckLimit_;
    // What the key did up to the limit still counts.
    source_->advance(at, fresh_);
    const std::int64_t lastEdge = fresh_.empty() ? (keyed_.empty() ? at : keyed_.back().frame) : fresh_.back().frame;
    const bool down = fresh_.empty() ? keyDown_ : fresh_.back().down;
    if (down)
        fresh_.push_back({std::max(at, lastEdge), false});
    source_->reset(at);
    stuck_ = true;
    return true;
}

void SidetoneTrack::settle()
{
    // The key is let go as sending stops: those contacts are still pending when
    // the key is detached, and the mark they end must still end.
    if (!source_ || stuck_)
        return;
    std::int64_t to = horizon_;
    for (const keying::ContactChange& change : pending_) {
        source_->contact(change);
        to = std::max(to, change.frame + 1);
    }
    pending_.clear();
    const std::size_t first = keyed_.size();
    source_->advance(to, keyed_);
    if (keyed_.size() > first)
        keyDown_ = keyed_.back().down;
    if (keyDown_) {
        keyed_.push_back({std::max(to, keyed_.empty() ? to : keyed_.back().frame), false});
        keyDown_ = false;
    }
}

void SidetoneTrack::play(const keying::KeyEdge& edge, std::int64_t blockStart)
{
    const double h = synth_.halfRise();
    if (edge.down) {
        if (soundDown_)
            return;
        const std::int64_t late = std::max<std::int64_t>(0, blockStart - edge.frame);
        // The keyed frame of the last key-up is its sound frame less the delay.
        const bool newRun = edge.frame - (lastSoundUp_ - delay_) >= kKeyingRunGap;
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

void SidetoneTrack::take(std::vector<keying::KeyEdge>& edges, bool* stuck)
{
    edges.insert(edges.end(), keyed_.begin(), keyed_.end());
    keyed_.clear();
    if (stuck)
        *stuck = stuck_;
}

bool SidetoneTrack::sounding(std::int64_t frontier) const
{
    if (soundDown_)
        return true;
    return std::any_of(spans_.begin(), spans_.end(),
                       [&](const morse::ToneSpan& s) { return synth_.endSample(s) > frontier; });
}

}  // namespace ditmora::audio
