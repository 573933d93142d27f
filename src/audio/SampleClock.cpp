#include "audio/SampleClock.h"

#include <algorithm>
#include <cmath>

namespace ditmora::audio {

namespace {

// The discipline is a PI loop on the lead, in seconds. These gains make it
// critically damped with a time constant of about a second: a device 3 % off
// nominal is followed without ever pushing the lead past the latency margin,
// while a millisecond of callback jitter moves the rate by only 0.2 %.
constexpr double kProportional = 2.0;  // relative rate per second of lead error
constexpr double kIntegral = 1.0;   // per second squared
constexpr double kMaxLearnedRatio = 0.03;
constexpr double kMaxTeachingError = 0.003;  // seconds
constexpr double kMaxCorrection = 0.05;

// The lead seen right after a callback jumps around with scheduling jitter and
// with drivers that ask for two blocks in a row. What matters is its peak (the
// point where a placement could land in mixed audio), so the follower climbs
// quickly and decays slowly.
constexpr double kRise = 0.3;
constexpr double kFall = 0.03;

constexpr double kMaxObservationGap = 0.5;  // seconds; longer gaps are stalls

double seconds(SteadyClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

SampleClock::SampleClock(SteadyTime origin, int blockFrames)
    : anchorTime_(origin), rate_(kSampleRateHz), blockFrames_(blockFrames), lastObservation_(origin)
{
}

double SampleClock::positionAt(SteadyTime t) const
{
    const double elapsed = seconds(t - anchorTime_);
    return anchorFrame_ + (holding_ ? std::max(0.0, elapsed) : elapsed) * rate_;
}

SteadyTime SampleClock::timeOf(double frame) const
{
    // A frame the held clock already stands on was reached when the hold began.
    if (holding_ && frame <= anchorFrame_)
        return heldSince_;
    const double s = (frame - anchorFrame_) / rate_;
    // Round up, and one nanosecond more, so that at the returned time the position
    // has really reached the frame despite floating-point rounding.
    const auto ns = static_cast<std::int64_t>(std::ceil(s * 1e9)) + 1;
    return anchorTime_ + std::chrono::nanoseconds(ns);
}

void SampleClock::setRate(SteadyTime t, double rate)
{
    // Re-anchor at t so that the position is continuous across the change.
    anchorFrame_ = positionAt(t);
    anchorTime_ = t;
    rate_ = rate;
    holding_ = false;
}

void SampleClock::observeBlock(SteadyTime t, std::int64_t frontierAfter)
{
    // The lead of a device that has not started yet says nothing about its rate.
    if (held(t))
        return;
    const double lead = static_cast<double>(frontierAfter) - positionAt(t);
    if (!haveLead_) {
        haveLead_ = true;
        peakLead_ = lead;
        lastObservation_ = t;
        return;
    }
    const double dt = std::clamp(seconds(t - lastObservation_), 0.0, kMaxObservationGap);
    lastObservation_ = t;

    peakLead_ += (lead > peakLead_ ? kRise : kFall) * (lead - peakLead_);

    // Positive error: the device consumes faster than the clock runs, so the clock
    // must speed up.
    const double error = (peakLead_ - blockFrames_) / kSampleRateHz;
    // Only small errors teach the integral: a steady drift shows as a few
    // milliseconds, while a stall of the device shows as a large lag that the
    // proportional part alone should take back, without winding up.
    const double teaching = std::clamp(error, -kMaxTeachingError, kMaxTeachingError);
    integral_ = std::clamp(integral_ + kIntegral * teaching * dt, -kMaxLearnedRatio, kMaxLearnedRatio);
    const double correction =
        std::clamp(integral_ + kProportional * error, -kMaxCorrection, kMaxCorrection);
    setRate(t, kSampleRateHz * (1.0 + correction));
}

void SampleClock::restartDiscipline(SteadyTime t)
{
    haveLead_ = false;
    integral_ = 0.0;
    setRate(t, kSampleRateHz);
}

void SampleClock::hold(SteadyTime t, double frame)
{
    haveLead_ = false;
    integral_ = 0.0;
    rate_ = kSampleRateHz;
    anchorFrame_ = frame;
    heldSince_ = t;
    holding_ = true;
    anchorTime_ = t + std::chrono::duration_cast<SteadyClock::duration>(kMaxStartHold);
}

void SampleClock::release(SteadyTime t, double frame)
{
    haveLead_ = false;
    integral_ = 0.0;
    rate_ = kSampleRateHz;
    anchorFrame_ = frame;
    anchorTime_ = t;
    holding_ = false;
}

}  // namespace ditmora::audio
