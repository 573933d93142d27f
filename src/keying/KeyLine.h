#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "keying/KeySource.h"

namespace ditmora::keying {

// Turns a key's contact changes into the key line, block by block: the contacts
// go through the key source (a straight key, an iambic keyer), and a contact held
// closed past the stuck limit ends the mark and resets the source; the line comes
// back once every contact is open again. Pure logic on the clock's frames; the
// live key runs it on the audio thread, outside the engine's lock.
class KeyLine {
public:
    KeyLine();

    // The key that turns contacts into the key line, from `frame` on; null
    // detaches it. Not owned; it must outlive its attachment.
    void attach(KeySource* source, std::int64_t frame);
    bool attached() const { return source_ != nullptr; }
    // 0: no limit.
    void setStuckLimit(std::int64_t frames) { stuckLimit_ = frames; }

    // A contact changed (stamped, in frame order).
    void contact(const ContactChange& change);
    // Advances the source to `horizon`, the present on the contacts' axis (every
    // contact to come is stamped later, so the key decides everything before it,
    // and a straight key's edges keep their own frames). The new edges are
    // appended to `fresh` and kept for take(). True when the window has
    // something new to take.
    bool advance(std::int64_t horizon, std::vector<KeyEdge>& fresh);
    // Before the key is detached: what its last contacts did is kept, and a mark
    // still down ends.
    void settle();

    // Hands over the keyed edges since the last call; `stuck` tells whether the
    // key counts as stuck now.
    void take(std::vector<KeyEdge>& edges, bool* stuck);
    bool stuck() const { return stuck_; }

private:
    bool checkStuck(std::int64_t horizon, std::vector<KeyEdge>& fresh);

    KeySource* source_ = nullptr;
    std::vector<KeyEdge> keyed_;  // edges not yet taken by the window
    // Which contacts are closed, and since when (for the stuck limit).
    std::optional<std::int64_t> closedSince_[3];
    std::int64_t stuckLimit_ = 0;
    bool stuck_ = false;
    bool changed_ = false;       // the stuck state changed since the last advance
    bool keyDown_ = false;       // the key line as the source last gave it
    std::int64_t horizon_ = 0;   // how far the source has been advanced
    std::int64_t lastContact_ = 0;
};

}  // namespace ditmora::keying
