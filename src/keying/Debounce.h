#pragma once

#include "keying/KeySource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "morse/Timing.h"

namespace ditmora::keying {

// Filters contact changes so that bounce never makes an extra element. The
// first change of a contact passes at once (no added latency); further changes
// of that contact within the debounce time are held back, and when the time is
// up the contact settles to the state it was last seen in.
class Debounce {
public:
    explicit Debounce(std::int64_t frames) : frames_(frames < 0 ? 0 : frames) {}

    // Changes in frame order; passes on what is due, including settlings
    // earlier than `change`.
    void filter(const ContactChange& change, std::vector<ContactChange>& out);
    // Settlings before `to`.
    void settle(std::int64_t to, std::vector<ContactChange>& out);
    void reset();

    std::int64_t frames() const { return frames_; }
    void setFrames(std::int64_t frames) { frames_ = frames < 0 ? 0 : frames; }

private:
    struct State {
        bool reported = false;
        bool seen = false;
        std::int64_t quietFrom = INT64_MIN;  // changes before this frame are bounce
    };
    std::int64_t frames_;
    std::array<State, 3> states_{};
};

// A key source behind a debounce.
class DebouncedSource : public KeySource {
public:
    DebouncedSource(std::unique_ptr<KeySource> inner, std::int64_t debounceFrames);

    void contact(const ContactChange& change) override;
    void advance(std::int64_t to, std::vector<KeyEdge>& edges) override;
    void reset(std::int64_t frame) override;

    KeySource& inner() { return *inner_; }
    void setDebounceFrames(std::int64_t frames) { debounce_.setFrames(frames); }

private:
    std::unique_ptr<KeySource> inner_;
    Debounce debounce_;
    std::vector<ContactChange> scratch_;
};

inline std::int64_t debounceFrames(int milliseconds, int sampleRate = morse::kSampleRateHz)
{
    return static_cast<std::int64_t>(milliseconds) * sampleRate / 1000;
}

}  // namespace ditmora::keying
