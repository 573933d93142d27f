#pragma once

#include <chrono>
#include <cstdint>

#include "audio/AudioEngine.h"

namespace ditmora::audio {

using SteadyClock = std::chrono::steady_clock;
using SteadyTime = SteadyClock::time_point;

// Frames per device callback. Small enough that a stop is heard within ~23 ms,
// large enough that the dummy and PulseAudio back ends keep up on a loaded machine.
inline constexpr int kBlockFrames = 512;

// Frames per device callback while something is keyed or timed live (a key played
// by hand, a reaction timed from the moment a character was heard): a key-down
// waits for the next callback, and a shorter block halves that wait and the
// device's buffer, whose length the output's latency is reckoned in. Played
// exercises keep kBlockFrames, which rides out a busy machine better. Shorter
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
inline constexpr std::int64_t kLookAheadFrames = kSampleRate / 10;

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
