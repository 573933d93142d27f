/*
 * Runs a key source over the clock's frames. Contacts reach the source unless the key counts as
 * stuck, and advance() gathers the source's edges into keyed_ until take() hands them over.
 * checkStuck() cuts off a contact held past the limit. attach() begins a source's time on the line
 * and settle() closes it.
 */
#include "keying/KeyLine.h"

#include <algorithm>
#include <utility>

namespace ditmora::keying {

KeyLine::KeyLine()
{
    keyed_.reserve(256);
}

void KeyLine::attach(KeySource* source, std::int64_t frame)
{
    source_ = source;
    horizon_ = std::max(horizon_, frame);
    lastContact_ = frame;
    if (source_)
        source_->reset(frame);
    for (auto& since : closedSince_)
        since.reset();
    stuck_ = false;
    changed_ = false;
    keyDown_ = false;
}

void KeyLine::contact(const ContactChange& change)
{
    if (!source_)
        return;
    lastContact_ = std::max(lastContact_, change.frame);
    auto& since = closedSince_[static_cast<int>(change.contact)];
    if (change.closed)
        since = change.frame;
    else
        since.reset();
    if (!stuck_) {
        source_->contact(change);
        return;
    }
    // A stuck key comes back once every contact is open again.
    if (std::none_of(std::begin(closedSince_), std::end(closedSince_), [](const auto& s) { return s.has_value(); })) {
        stuck_ = false;
        changed_ = true;
        // The source starts afresh at the release, and changed_ tells the next advance() that the
        // stuck state has ended.
        source_->reset(change.frame);
    }
}

bool KeyLine::advance(std::int64_t horizon, std::vector<KeyEdge>& fresh)
{
    // Never back: a clock that steps back after a stall leaves the key where it was.
    horizon_ = std::max(horizon_, horizon + 1);
    // The horizon + 1 above lets edges stamped on the horizon frame itself come out of the source.
    bool changed = std::exchange(changed_, false);
    if (!source_)
        return changed;
    // Edges that checkStuck() appends are counted from here too, so its forced key-up reaches
    // keyed_ and keyDown_.
    const std::size_t first = fresh.size();
    if (checkStuck(horizon_, fresh))
        changed = true;
    if (!stuck_)
        source_->advance(horizon_, fresh);
    for (std::size_t i = first; i < fresh.size(); ++i) {
        keyDown_ = fresh[i].down;
        keyed_.push_back(fresh[i]);
        changed = true;
    }
    return changed;
}

bool KeyLine::checkStuck(std::int64_t horizon, std::vector<KeyEdge>& fresh)
{
    if (stuck_ || stuckLimit_ <= 0)
        return false;
    std::optional<std::int64_t> earliest;
    for (const auto& since : closedSince_) {
        if (since && (!earliest || *since < *earliest))
            earliest = since;
    }
    // For example, a contact closed at frame 1000 with a limit of 500 is not yet stuck at a
    // horizon of 1500, but is at 1501, and the mark is cut at 1500.
    if (!earliest || *earliest + stuckLimit_ >= horizon)
        return false;
    const std::int64_t at = *earliest + stuckLimit_;
    // What the key did up to the limit still counts.
    const std::size_t first = fresh.size();
    source_->advance(at, fresh);
    const bool given = fresh.size() > first;
    const std::int64_t lastEdge = given ? fresh.back().frame : (keyed_.empty() ? at : keyed_.back().frame);
    const bool down = given ? fresh.back().down : keyDown_;
    // The forced key-up never lies before the line's last edge, so the edges stay in frame order.
    if (down)
        fresh.push_back({std::max(at, lastEdge), false});
    source_->reset(at);
    stuck_ = true;
    return true;
}

void KeyLine::settle()
{
    // The key is let go as sending stops: the mark those last contacts end must
    // still end.
    if (!source_ || stuck_)
        return;
    // Going one past the last contact means the last contact's own frame is decided too.
    const std::int64_t to = std::max(horizon_, lastContact_ + 1);
    const std::size_t first = keyed_.size();
    source_->advance(to, keyed_);
    horizon_ = to;
    if (keyed_.size() > first)
        keyDown_ = keyed_.back().down;
    if (keyDown_) {
        keyed_.push_back({std::max(to, keyed_.empty() ? to : keyed_.back().frame), false});
        keyDown_ = false;
    }
}

void KeyLine::take(std::vector<KeyEdge>& edges, bool* stuck)
{
    edges.insert(edges.end(), keyed_.begin(), keyed_.end());
    keyed_.clear();
    if (stuck)
        *stuck = stuck_;
}

}  // namespace ditmora::keying
