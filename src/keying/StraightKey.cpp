#include "keying/StraightKey.h"

#include <algorithm>

namespace ditmora::keying {

namespace {

void queueEdge(FixedQueue<KeyEdge, 256>& pending, std::int64_t& lastFrame, bool& lineDown, bool down,
               std::int64_t frame)
{
    frame = std::max(frame, lastFrame);
    lineDown = down;
    // A press and a release on one frame is no mark at all.
    if (!pending.empty() && pending.back().frame == frame && pending.back().down != down) {
        pending.pop_back();
        return;
    }
    pending.push_back({frame, down});
    lastFrame = frame;
}

}  // namespace

void StraightKey::contact(const ContactChange& change)
{
    closed_[static_cast<std::size_t>(change.contact)] = change.closed;
    const bool line = closed_[0] || closed_[1] || closed_[2];
    if (line != lineDown_)
        queueEdge(pending_, lastFrame_, lineDown_, line, change.frame);
}

void StraightKey::advance(std::int64_t to, std::vector<KeyEdge>& edges)
{
    while (!pending_.empty() && pending_.front().frame < to) {
        edges.push_back(pending_.front());
        pending_.pop_front();
    }
    // What lies before `to` has been heard: nothing may be placed there now.
    lastFrame_ = std::max(lastFrame_, to);
}

void StraightKey::reset(std::int64_t frame)
{
    closed_ = {};
    if (lineDown_)
        queueEdge(pending_, lastFrame_, lineDown_, false, frame);
}

}  // namespace ditmora::keying
