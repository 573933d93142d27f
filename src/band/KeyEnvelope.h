#pragma once

#include "band/KeyQueue.h"

#include <cstdint>
#include <vector>

namespace ditmora::band {

// The envelope of a keyed signal: the key's runs turned into a level 0..1 with
// raised-cosine edges, the very edges of the program's standard synthesis. An
// edge starts where its run starts, so a key-down of n frames sounds n frames
// between the 50 % points, whatever the rise time. A key-down shorter than the
// rise turns back before full level.
class KeyEnvelope {
public:
    KeyEnvelope(KeyQueue& keys, double riseMs);

    // Writes the next n frames of the envelope. Returns false when every one of
    // them is zero (nothing sounds), so the caller can skip the block.
    bool render(float* level, int n);

    // Frames rendered so far.
    std::int64_t position() const { return position_; }
    int riseFrames() const { return rise_; }

private:
    bool nextRun();

    KeyQueue& keys_;
    std::vector<float> edge_;  // edge_[k]: the level k frames into a rising edge
    int rise_ = 1;
    int step_ = 0;             // where on the edge the level stands, 0..rise_
    bool down_ = false;
    std::int64_t left_ = 0;    // frames left in the current run
    std::int64_t position_ = 0;
};

}  // namespace ditmora::band
