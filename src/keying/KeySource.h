#pragma once

#include <cstdint>
#include <vector>

namespace ditmora::keying {

// Which contact of a key changed: a straight key's one contact, or one side of
// a paddle.
enum class Contact : std::uint8_t { Straight, Dit, Dah };

// A contact closing or opening, stamped with the frame of the engine's sample
// clock at which the program saw it.
struct ContactChange {
    Contact contact = Contact::Straight;
    bool closed = false;
    std::int64_t frame = 0;
};

// The key line (tone on or off) changing at a frame.
struct KeyEdge {
    std::int64_t frame = 0;
    bool down = false;
};

// Turns contact changes into the key line that the sidetone sounds and the
// decoder reads: a straight key passes its contact through, an iambic keyer
// times the elements itself. Driven block by block on the audio thread: the
// changes that arrived, in frame order, then advance() up to the block's end.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual void contact(const ContactChange& change) = 0;
    // Appends, in order, the edges before `to` that are decided by now. An edge
    // is never placed before one already given.
    virtual void advance(std::int64_t to, std::vector<KeyEdge>& edges) = 0;
    // Key up and every memory cleared, from `frame` on.
    virtual void reset(std::int64_t frame) = 0;
};

}  // namespace ditmora::keying
