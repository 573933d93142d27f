#pragma once

#include <chrono>
#include <cstdint>

#include "audio/AudioEngine.h"

namespace ditmora::audio {

using SteadyClock = std::chrono::steady_clock;
using SteadyTime = SteadyClock::time_point;

// The mixer's reference block: what the silent clock and the dummy and disk
// drivers pull (they play a block the moment it is mixed and keep no buffer that
// could run dry), and the longest block live use may ask for. Small enough that
// a stop is heard within ~23 ms there.
inline constexpr int kBlockFrames = 512;

// The most frames mixed in one pass; larger device requests are split.
inline constexpr int kMaxMixFrames = 4096;

// Frames per device callback for ordinary playback on a real output (a sound
// server or a sound card). SDL asks the server for a buffer of one block, and its
// audio thread must hand over the next block before that buffer drains: with 512
// frames (23 ms) a machine with three busy processes on two cores cut holes into
// marks and stretched gaps, as the server ran dry whenever the thread was held up
// that long. 93 ms rides that out. The price is paid where nothing is timed by
// the listener's reaction: a stop, a pause and the first sound of a run come up
// to two blocks later. The drill and the sidetone keep short blocks (live use).
inline constexpr int kPlayBlockFrames = 2048;

// Frames per device callback while something is keyed or timed live (a key played
// by hand, a reaction timed from the moment a character was heard): a key-down
// waits for the next callback, and a shorter block halves that wait and the
// device's buffer, whose length the output's latency is reckoned in. Played
// exercises keep kPlayBlockFrames, which rides out a busy machine. Shorter
// still (128 frames) is offered for the sidetone, but sound servers on a loaded
// machine run dry more often with it.
inline constexpr int kLiveBlockFrames = 256;
// The shortest block live use may ask for.
inline constexpr int kMinBlockFrames = 64;

// How far ahead of "now" a sound is placed when nothing is queued. A placement never
// lands in audio that is already mixed: it is also held behind the mixer's
// frontier, under the mixer's lock, so the next block to be mixed is the earliest
// it can get. This margin only keeps it off frames the clock passes while the
// placement is being made; a small one lets the first character of a run start as
// soon as the device's next block.
inline constexpr std::int64_t kLatencyFrames = kBlockFrames / 4;

// The look-ahead: how long before the sound already placed on the clock runs out
// the player is asked for what follows (the tone voice stops being "busy"). The
// player then synthesises the next character, or lays down the next pause, and
// places it exactly where the sound before it ends, while that sound still plays.
//
// Why 100 ms: every gap stays exact to the sample as long as the GUI thread is
// never later than this. A loaded two-core machine holds a normal thread up by a
// few milliseconds (three busy processes: 3 ms at worst), and a repaint of the
// big display takes a few more, so 100 ms rides out hold-ups some thirty times
// longer than those. It is kept short because options are read when a character
// is synthesised: a speed, pitch, QRN or straight-key change made in the last
// 100 ms of a sound applies one character later. Stop is not affected: it cancels
// whatever is queued ahead, and the display steps wait for their own samples.
// An output with blocks longer than kBlockFrames mixes further ahead of the
// clock, so the look-ahead grows with them (lookAheadFrames()).
inline constexpr std::int64_t kLookAheadFrames = kSampleRateHz / 10;

// The look-ahead on an output pulling blocks of `blockFrames`. The mixer takes a
// whole block at once, and may need frames up to two blocks ahead of the clock:
// a block is mixed one block before it is due, and an output that starts mixes
// its first two blocks at once (one to play, one to queue). With long blocks the
// player's turn therefore comes two blocks' growth earlier, so that a run's
// first characters are placed before the output takes them and a GUI thread
// late by as much as with short blocks still leaves no gap.
constexpr std::int64_t lookAheadFrames(int blockFrames)
{
    return kLookAheadFrames + (blockFrames > kBlockFrames ? 2 * (blockFrames - kBlockFrames) : 0);
}

// When the mixer has fallen this far behind the clock (a suspended machine, a
// device that hung, an audio thread starved on a loaded machine), the clock steps
// back to the mixer: everything placed is still heard, late, and the display
// steps wait for it. Shorter stalls keep every sample too: the clock slews back
// into step within a few seconds, and gaps between tones stay exact meanwhile
// because they are laid out on the mixer's own frame axis.
inline constexpr std::int64_t kResyncFrames = 24 * kBlockFrames;  // 0.56 s

// After this long with nothing to play (no tone placed ahead, noise drained) the
// output rests: the device is closed, so that an idle program costs the sound
// server and the CPU nothing. The next sound opens it again before it is placed.
inline constexpr auto kRestAfter = std::chrono::seconds(5);

}  // namespace ditmora::audio
