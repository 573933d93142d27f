#pragma once

#include "keying/KeySource.h"

#include <cstdint>
#include <vector>

namespace ditmora::keying {

// Watches the key line: held down longer than the limit, it is stuck (the
// sidetone stops and the window says so) until it comes up again.
class StuckKey {
public:
    explicit StuckKey(std::int64_t limitFrames) : limit_(limitFrames) {}

    void setLimit(std::int64_t limitFrames) { limit_ = limitFrames; }
    void observe(const std::vector<KeyEdge>& edges);
    void observe(const KeyEdge& edge);
    // Stuck at frame `now`.
    bool stuck(std::int64_t now) const { return down_ && now - downSince_ > limit_; }
    // The frame at which a line still down becomes stuck (for a timer).
    std::int64_t stuckFrom() const { return downSince_ + limit_ + 1; }
    bool down() const { return down_; }

private:
    std::int64_t limit_;
    bool down_ = false;
    std::int64_t downSince_ = 0;
};

}  // namespace ditmora::keying
