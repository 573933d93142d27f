#include "band/BandChain.h"

#include "band/ChainLimits.h"
#include "band/QrmPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ditmora::band {

namespace {

// Seed streams: one per piece, so that adding a station leaves the noise and
// the other stations exactly as they were.
enum Stream : std::uint64_t { kWantedStream = 1, kNoiseStream, kStaticStream, kQrmPlanStream, kStationStream = 100 };

// The lowest filter edge: a wide filter around a low pitch moves up rather
// than reach below it, as a receiver's SSB-width filter sits above the carrier.
constexpr double kLowestEdgeHz = 100.0;
constexpr double kFullScale = 32767.0;
// A faded signal's power stays below four times its mean 98 % of the time.
constexpr double kFadingPeakFactor = 2.0;
// A Gaussian noise stays inside four standard deviations but for 1 in 16 000.
constexpr double kNoisePeakFactor = 4.0;
// The AGC brings the output's peak to half of full scale, lifting a weak
// signal by 20 dB at most.
constexpr double kAgcTarget = kFullScale / 2.0;
constexpr double kAgcMaxGain = 10.0;
constexpr double kKeyRiseMs = 5.0;
// Far beyond any 16-bit sum, and inside what an int32 holds.
constexpr float kInputLimit = 1.0e9f;
constexpr double kLowestPitchHz = 150.0;
constexpr double kHighestPitchHz = 3000.0;

double amplitudeOf(double peak, double db)
{
    return peak * std::pow(10.0, db / 20.0);
}

}  // namespace

BandChain::BandChain(const BandSettings& settings, double pitchHz, std::uint64_t seed, double wantedPeak)
    : settings_(clamped(settings)), clean_(isClean(settings_))
{
    // A pitch or a level that makes no sense gets the program's own, rather
    // than a filter or a noise level of NaN.
    pitchHz = std::isfinite(pitchHz) ? std::clamp(pitchHz, kLowestPitchHz, kHighestPitchHz) : BandChain::kDefaultPitchHz;
    wantedPeak_ = std::isfinite(wantedPeak) && wantedPeak > 0.0 ? std::min(wantedPeak, kFullScale) : kFullTone;
    pitch_ = pitchHz;
    if (clean_)
        return;
    const BandSettings& s = settings_;
    const FadingChannel channel = channelFor(s.fading, s.spreadHz > 0.0 ? s.spreadHz : NAN, s.customPaths,
                                             s.customDelayMs);
    wantedPath_.emplace(channel, deriveSeed(seed, kWantedStream));

    const std::vector<QrmStation> plan =
        planQrm(s.qrmStations, s.qrmLevelDb, pitchHz, s.bandwidthHz, s.qrmZeroBeat, deriveSeed(seed, kQrmPlanStream));
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SignalSpec spec;
        spec.frequencyHz = pitchHz + plan[i].offsetHz;
        spec.peak = amplitudeOf(wantedPeak_, plan[i].levelDb);
        spec.fading = channel;
        spec.riseMs = kKeyRiseMs;
        stations_.push_back(std::make_unique<Signal>(spec, deriveSeed(seed, kStationStream + i)));
    }
    analytic_ = wantedPath_->fades() || !stations_.empty() || s.ritHz != 0.0;
    ritOmega_ = 2.0 * std::numbers::pi * s.ritHz / kRate;

    if (s.noise)
        noise_.emplace(noiseVariance(s.snrDb, wantedPeak_), deriveSeed(seed, kNoiseStream));
    if (s.crashes)
        crashes_.emplace(amplitudeOf(wantedPeak_, s.staticDb) / std::numbers::sqrt2, s.staticRate,
                         deriveSeed(seed, kStaticStream));
    if (s.filter) {
        double low = pitchHz - s.bandwidthHz / 2.0;
        low = std::max(low, kLowestEdgeHz);
        filter_.emplace(low, low + s.bandwidthHz);
    }
    if (s.agc)
        agc_.emplace(kAgcTarget, s.agcAttackMs, s.agcReleaseMs, kAgcMaxGain);
    outputGain_ = fixedGain();

    re_.resize(kMaxBlockFrames);
    im_.resize(kMaxBlockFrames);
    sumRe_.resize(kMaxBlockFrames);
    sumIm_.resize(kMaxBlockFrames);
    mono_.resize(kMaxBlockFrames);
}

double BandChain::snrDb2500() const
{
    return snrIn2500(settings_.snrDb);
}

double BandChain::fixedGain() const
{
    // With the AGC off the receiver's gain is set once, like a volume knob set
    // sensibly for the conditions: the sum of the signals' peaks and the
    // noise's fit in full scale. Signals alone keep their level exactly.
    double power = wantedPeak_ * wantedPeak_ / 2.0;
    for (const auto& station : stations_)
        power += station->spec().peak * station->spec().peak / 2.0;
    double peak = std::sqrt(2.0 * power) * (wantedPath_->fades() ? kFadingPeakFactor : 1.0);
    if (noise_) {
        double variance = noise_->sigma() * noise_->sigma();
        if (filter_)
            variance *= (filter_->highHz() - filter_->lowHz()) / (kRate / 2.0);
        peak += kNoisePeakFactor * std::sqrt(variance);
    }
    return std::min(1.0, kFullScale / peak);
}

void BandChain::rotate(int n)
{
    // Re{sum e^(j w t)}: every tone moves by the RIT, the filter stays.
    double c = std::cos(ritAngle_);
    double s = std::sin(ritAngle_);
    const double stepC = std::cos(ritOmega_);
    const double stepS = std::sin(ritOmega_);
    for (int i = 0; i < n; ++i) {
        sumRe_[static_cast<std::size_t>(i)] =
            static_cast<float>(sumRe_[static_cast<std::size_t>(i)] * c - sumIm_[static_cast<std::size_t>(i)] * s);
        const double nc = c * stepC - s * stepS;
        s = c * stepS + s * stepC;
        c = nc;
    }
    ritAngle_ = std::fmod(ritAngle_ + ritOmega_ * n, 2.0 * std::numbers::pi);
}

void BandChain::processBlock(float* x, int n)
{
    if (analytic_) {
        hilbert_.process(x, re_.data(), im_.data(), n);
        std::fill_n(sumRe_.begin(), n, 0.0f);
        std::fill_n(sumIm_.begin(), n, 0.0f);
        wantedPath_->addInto(re_.data(), im_.data(), sumRe_.data(), sumIm_.data(), n, false);
        for (auto& station : stations_)
            station->addInto(sumRe_.data(), sumIm_.data(), n);
        if (ritOmega_ != 0.0)
            rotate(n);
        std::copy_n(sumRe_.begin(), n, x);
    } else {
        hilbert_.delayOnly(x, x, n);
    }
    if (noise_)
        noise_->addInto(x, n);
    if (crashes_)
        crashes_->addInto(x, n);
    if (filter_)
        filter_->process(x, n);
    if (agc_) {
        agc_->process(x, n);
    } else if (outputGain_ != 1.0) {
        const auto g = static_cast<float>(outputGain_);
        for (int i = 0; i < n; ++i)
            x[i] *= g;
    }
}

void BandChain::process(float* mono, int n)
{
    if (clean_)
        return;
    while (n > 0) {
        const int m = std::min(n, kMaxBlockFrames);
        // An infinite or NaN sample would stay in the filters for good: it is
        // taken as silence, and a huge one is held to what an int32 holds.
        for (int i = 0; i < m; ++i)
            mono[i] = std::isfinite(mono[i]) ? std::clamp(mono[i], -kInputLimit, kInputLimit) : 0.0f;
        processBlock(mono, m);
        mono += m;
        n -= m;
    }
}

void BandChain::process(std::int32_t* stereo, int frames)
{
    if (clean_)
        return;
    while (frames > 0) {
        const int m = std::min(frames, kMaxBlockFrames);
        float* x = mono_.data();
        for (int i = 0; i < m; ++i)
            x[i] = static_cast<float>(stereo[2 * i]);
        processBlock(x, m);
        for (int i = 0; i < m; ++i) {
            // To the nearest whole value (halves away from zero); a NaN, which
            // nothing here should make, is silence rather than undefined.
            const float v = std::isnan(x[i]) ? 0.0f : std::clamp(x[i], -kInputLimit, kInputLimit);
            const auto whole = static_cast<std::int32_t>(v + (v < 0.0f ? -0.5f : 0.5f));
            stereo[2 * i] = whole;
            stereo[2 * i + 1] = whole;
        }
        stereo += 2 * m;
        frames -= m;
    }
}

}  // namespace ditmora::band
