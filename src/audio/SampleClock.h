#pragma once

#include <cstdint>

#include "audio/EngineTiming.h"

namespace ditmora::audio {

// What the discipline promises once settled: the mixer frontier is never further
// ahead of the clock than one block plus a quarter (for callbacks that come a
// little early), so a frame's time on the clock is never much later than when it
// is mixed.
inline constexpr std::int64_t kMaxFrontierLead = kBlockFrames + kBlockFrames / 4;

// The longest a new output may take to start taking samples before the clock runs
// on without it. Sound servers resuming a suspended sink take up to a few seconds
// (a Bluetooth headset the longest); a device still silent after this is treated
// as one that plays nothing, rather than holding every wait of the program.
inline constexpr auto kMaxStartHold = std::chrono::seconds(10);

// The engine's scheduling clock: a frame count that advances smoothly with
// steady_clock at about 22050 frames per second.
//
// It is disciplined to the mixer: after every mixed block the mixer reports how
// far its frontier (one past the last mixed frame) is ahead of the clock. A device
// whose crystal runs fast would otherwise pull the frontier ahead until placements
// land in already-mixed audio; a slow one would make every tone late. The clock
// corrects by running up to 5 % fast or slow, never by jumping, so positions
// already handed out keep their meaning.
//
// Without reports (no device, callbacks stopped) it simply runs on at its last
// rate, so anything waiting on it still finishes in real time.
//
// A new output is different: a sound server may take its first block at once and
// then start playing only seconds later (a stream on a sink that was idle or
// suspended). Until the device really takes samples the clock is held: it stands
// still at the frame the output starts with, so nothing placed counts as due, as
// heard or as missed meanwhile. release() starts it at the moment the device
// starts. A device that never starts does not hold it for ever: after kMaxStartHold
// it runs on from where it stood.
//
// Not thread-safe: the engine guards it with its mutex. All methods take the
// time explicitly so the discipline can be tested against simulated devices.
class SampleClock {
public:
    // blockFrames: the size of one mixed block; the discipline aims for the
    // frontier to be one block ahead right after a block was mixed.
    SampleClock(SteadyTime origin, int blockFrames);
    // A new output mixes blocks of another size (live keying asks for short ones).
    void setBlockFrames(int blockFrames) { blockFrames_ = blockFrames; }

    // Position at time t, in frames (fractional). t must not lie before the
    // latest observation: the caller reads the time under the same lock.
    double positionAt(SteadyTime t) const;
    // The earliest time at which positionAt() reaches `frame` at the current rate.
    SteadyTime timeOf(double frame) const;
    double framesPerSecond() const { return rate_; }

    // A block was mixed at time t; the mixer frontier is now `frontierAfter`.
    void observeBlock(SteadyTime t, std::int64_t frontierAfter);
    // A new output starts: its lead and rate have nothing to do with the old one's.
    void restartDiscipline(SteadyTime t);

    // A new output opens at time t and will start with `frame`: the position
    // stands at `frame` until release() (at most kMaxStartHold). While held,
    // timeOf() of a frame ahead answers as if the hold lasted its longest:
    // whoever waits on it is woken again when the output starts.
    void hold(SteadyTime t, double frame);
    // The device started taking samples (or took them again after a long stall):
    // the clock runs on from `frame` at time t, at the nominal rate.
    void release(SteadyTime t, double frame);
    bool held(SteadyTime t) const { return holding_ && t < anchorTime_; }

    // The smoothed lead of the frontier over the clock that the discipline acts
    // on, in frames (for tests and diagnostics).
    double smoothedLead() const { return peakLead_; }

private:
    void setRate(SteadyTime t, double rate);

    // While held, anchorTime_ lies in the future (the hold's longest end) and the
    // position stands at anchorFrame_ until then.
    SteadyTime anchorTime_;
    SteadyTime heldSince_;
    bool holding_ = false;
    double anchorFrame_ = 0.0;
    double rate_;

    int blockFrames_;
    bool haveLead_ = false;
    double peakLead_ = 0.0;
    double integral_ = 0.0;  // learned rate ratio of device to steady_clock, minus 1
    SteadyTime lastObservation_;
};

}  // namespace ditmora::audio
