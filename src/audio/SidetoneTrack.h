#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "keying/KeySource.h"
#include "morse/StandardSynth.h"

namespace ditmora::audio {

// A key-down this long after the last key-up starts a new run of keying: its
// delay is set afresh, as short as the mixer allows. Within a run the delay is
// kept, so the gaps inside and between characters are heard as keyed. A quarter
// second is longer than the gap inside a character at 5 WPM.
inline constexpr std::int64_t kKeyingRunGap = 22050 / 4;

// The live key's tone on the mixer's frame axis. Pure logic: the engine feeds it
// contact changes and mixes it block by block under its own lock.
//
// A contact change is stamped with the clock's frame when the program saw it,
// and that frame has usually been mixed already (the mixer runs up to a block
// ahead of the clock). So a keyed run of elements sounds a little later than it
// was keyed: the first key-down of a run is heard from the next block on, and
// the edges after it keep that delay, so marks and gaps are heard at their
// keyed lengths. When an edge comes too late for the delay (it fell later in
// its block than the first one did) the delay grows to fit, up to about a
// block; it starts afresh with the next run. The edges handed back to the window keep the keyed frames: the decoder
// and the fist analysis see the sender's timing, not the mixer's.
//
// A contact held closed past the stuck limit silences the tone and resets the
// key source; the tone comes back once every contact is open again.
class SidetoneTrack {
public:
    SidetoneTrack();

    // Pitch and rise time of the tone (the main window's pitch).
    void setSynth(const morse::SynthOptions& options);
    // The key that turns contacts into the key line; null detaches it (and
    // silences the tone). Not owned; it must outlive its attachment.
    void attach(keying::KeySource* source, std::int64_t frame);
    bool attached() const { return source_ != nullptr; }
    // 0: no limit.
    void setStuckLimit(std::int64_t frames) { stuckLimit_ = frames; }

    // A contact changed (stamped, in frame order).
    void push(const keying::ContactChange& change);

    // Feeds the pending changes to the key source, advances it to `horizon`
    // and adds the tone of frames [first, first + frames) to the stereo
    // accumulator. The horizon is the present on the keyed frames' axis (the
    // clock when the block is mixed): every contact to come is stamped later,
    // so the key decides everything before it, and a straight key's edges keep
    // their own frames. True when the window has something new to take.
    bool mixInto(std::int32_t* stereo, std::int64_t first, int frames, std::int64_t horizon);

    // Hands over the keyed edges since the last call; `stuck` tells whether the
    // key counts as stuck now.
    void take(std::vector<keying::KeyEdge>& edges, bool* stuck);
    bool stuck() const { return stuck_; }
    // Sound still to come (a tone sounding or its falling edge not yet mixed).
    bool sounding(std::int64_t frontier) const;

private:
    // Before the key is detached: what its pending contacts did is handed
    // back, and a mark still down ends.
    void settle();
    void play(const keying::KeyEdge& edge, std::int64_t blockStart);
    bool checkStuck(std::int64_t horizon);
    void silence(std::int64_t at);

    morse::StandardSynth synth_;
    keying::KeySource* source_ = nullptr;
    std::vector<keying::ContactChange> pending_;
    std::vector<keying::KeyEdge> fresh_;    // edges from the source in this block
    std::vector<keying::KeyEdge> keyed_;    // edges not yet taken by the window
    std::vector<morse::ToneSpan> spans_;    // sounding tones, 50 % points in frames
    std::vector<std::int16_t> mono_;

    // Which contacts are closed, and since when (for the stuck limit).
    std::optional<std::int64_t> closedSince_[3];
    std::int64_t stuckLimit_ = 0;
    bool stuck_ = false;
    bool keyDown_ = false;      // the key line as the source last gave it
    bool soundDown_ = false;    // a tone is sounding (its end not yet known)
    std::int64_t delay_ = 0;    // frames from a keyed edge to where it sounds
    std::int64_t lastSoundUp_ = 0;
    std::int64_t lastSoundDown_ = 0;
    std::int64_t horizon_ = 0;  // how far the source has been advanced
};

}  // namespace ditmora::audio
