#pragma once

#include "keying/FixedQueue.h"
#include "keying/KeySource.h"

#include <array>

namespace ditmora::keying {

// The key line follows the contact: down while any contact is closed, so a
// straight key wired to either line of a serial port, or a paddle used as a
// straight key, keys the same.
class StraightKey : public KeySource {
public:
    void contact(const ContactChange& change) override;
    void advance(std::int64_t to, std::vector<KeyEdge>& edges) override;
    void reset(std::int64_t frame) override;

private:
    std::array<bool, 3> closed_{};
    bool lineDown_ = false;       // as of the last queued edge
    std::int64_t lastFrame_ = 0;  // no edge goes before this one
    FixedQueue<KeyEdge, 256> pending_;
};

}  // namespace ditmora::keying
