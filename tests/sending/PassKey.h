#pragma once

#include <algorithm>
#include <vector>

#include "keying/KeySource.h"

namespace ditmora::test {

// The plainest key: the line follows the one contact, edge for change. Keeps
// the track's tests apart from any real key's rules.
class PassKey final : public keying::KeySource {
public:
    void contact(const keying::ContactChange& change) override { pending_.push_back({change.frame, change.closed}); }
    void advance(std::int64_t to, std::vector<keying::KeyEdge>& edges) override
    {
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const keying::KeyEdge& e) { return e.frame >= to; });
        edges.insert(edges.end(), pending_.begin(), it);
        pending_.erase(pending_.begin(), it);
    }
    void reset(std::int64_t) override { pending_.clear(); }

private:
    std::vector<keying::KeyEdge> pending_;
};

}  // namespace ditmora::test
