#pragma once

#include <cstdint>
#include <vector>

#include "audio/EngineTiming.h"
#include "audio/SpscRing.h"
#include "morse/StandardSynth.h"

namespace ditmora::audio {

// The key line (tone on or off) changing at a frame of the keyed axis: the
// clock's frame at which the key made the change.
struct KeyLineEdge {
    std::int64_t frame = 0;
    bool down = false;
};

// A key-down this long after the last key-up starts a new run of keying: its
// delay is set afresh, as short as the mixer allows. Within a run the delay is
// kept, so the gaps inside and between characters are heard as keyed. A quarter
// second is longer than the gap inside a character at 5 WPM.
inline constexpr std::int64_t kKeyingRunGapFrames = kSampleRateHz / 4;

// The live key's tone on the mixer's frame axis. Pure logic: whoever keys it
// queues key-line edges with key() (without locks or allocation), and the engine
// mixes it block by block under its own lock.
//
// An edge carries the clock's frame at which the key made it, and that frame has
// usually been mixed already (the mixer runs up to a block ahead of the clock).
// So a keyed run of elements sounds a little later than it was keyed: the first
// key-down of a run is heard from the next block on, and the edges after it keep
// that delay, so marks and gaps are heard at their keyed lengths. When an edge
// comes too late for the delay (it fell later in its block than the first one
// did) the delay grows to fit, up to about a block; it starts afresh with the
// next run.
class SidetoneTrack {
public:
    // Edges queued between two blocks; far more than a hand or a keyer makes.
    static constexpr std::size_t kQueuedEdges = 256;

    SidetoneTrack();

    // Pitch and rise time of the tone (the main window's pitch).
    void setSynth(const morse::SynthOptions& options);
    // Live keying begins (`live`) or ends at `frame`: a tone still sounding
    // ends there and edges not yet mixed are dropped.
    void setLive(bool live, std::int64_t frame);
    bool live() const { return live_; }

    // The key line changed (edges in frame order). Lock-free; one thread at a
    // time keys. False when the queue is full and the edge is lost.
    bool key(const KeyLineEdge& edge) { return queue_.push(edge); }

    // Sounds the queued edges and adds the tone of frames [first, first +
    // frames) to the stereo accumulator.
    void mixInto(std::int32_t* stereo, std::int64_t first, int frames);

    // Sound still to come (a tone sounding or its falling edge not yet mixed).
    bool sounding(std::int64_t frontier) const;

private:
    void play(const KeyLineEdge& edge, std::int64_t blockStart);
    void silence(std::int64_t at);

    morse::StandardSynth synth_;
    SpscRing<KeyLineEdge, kQueuedEdges> queue_;
    std::vector<morse::ToneSpan> spans_;  // sounding tones, 50 % points in frames
    std::vector<std::int16_t> mono_;

    bool live_ = false;
    bool soundDown_ = false;  // a tone is sounding (its end not yet known)
    std::int64_t delay_ = 0;  // frames from a keyed edge to where it sounds
    std::int64_t lastSoundUp_ = 0;
    std::int64_t lastSoundDown_ = 0;
};

}  // namespace ditmora::audio
