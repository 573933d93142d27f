#pragma once

#include "band/Agc.h"
#include "band/BandPass.h"
#include "band/BandSettings.h"
#include "band/FadingPath.h"
#include "band/Hilbert.h"
#include "band/Signal.h"
#include "band/StaticCrashes.h"
#include "band/WhiteNoise.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ditmora::band {

// The full signal chain between the players and the ear:
//
//   wanted signal (the mixer's tone) -> its fading path -+
//   other stations (keyed from above), each faded ------+-> RIT -> + noise
//   -> + static -> band-pass -> AGC (or a fixed gain) -> out
//
// Made (and its memory taken) when the conditions are set; process() then
// neither allocates nor locks, so the audio thread can run it. The same seed
// and the same blocks give the same samples, bit for bit (another cut of the
// same stream differs only in the last bits of a float). Clean settings
// make a chain that leaves every sample as it is. Anything else delays the
// output by latencyFrames(), whatever is switched on, so changing a condition
// never moves the keying.
class BandChain {
public:
    // The program's full tone level on the mixer's 16-bit scale.
    static constexpr double kFullTone = 127.0 * 256.0;
    // The players' pitch when nothing else is said (and for a pitch that makes no sense).
    static constexpr double kDefaultPitchHz = 600.0;

    // pitchHz: the wanted signal's tone (where the filter sits); wantedPeak: its
    // key-down amplitude, what the SNR and the other levels are set against.
    BandChain(const BandSettings& settings, double pitchHz, std::uint64_t seed, double wantedPeak = kFullTone);

    const BandSettings& settings() const { return settings_; }
    bool clean() const { return clean_; }
    int latencyFrames() const { return clean_ ? 0 : Hilbert::kDelay; }

    // The other stations: key them through station(i).keys().
    int stations() const { return static_cast<int>(stations_.size()); }
    Signal& station(int i) { return *stations_[static_cast<std::size_t>(i)]; }

    // The noise as a ratio in 2500 Hz (the same noise: 7 dB less).
    double snrDb2500() const;
    // The fixed gain after the filter while the AGC is off.
    double outputGain() const { return outputGain_; }
    const std::optional<BandPass>& filter() const { return filter_; }

    // Mono samples in place: the wanted signal in, what the receiver gives out.
    void process(float* mono, int n);
    // The mixer's 32-bit stereo accumulator in place (both channels carry the
    // same tone; the left one is read, both are written).
    void process(std::int32_t* stereo, int frames);

private:
    void processBlock(float* x, int n);
    void rotate(int n);
    double fixedGain() const;

    BandSettings settings_;
    double pitch_;
    double wantedPeak_;
    bool clean_;
    bool analytic_ = false;  // the imaginary part is needed (fading, stations, RIT)
    Hilbert hilbert_;
    std::optional<FadingPath> wantedPath_;
    std::vector<std::unique_ptr<Signal>> stations_;
    std::optional<WhiteNoise> noise_;
    std::optional<StaticCrashes> crashes_;
    std::optional<BandPass> filter_;
    std::optional<Agc> agc_;
    double outputGain_ = 1.0;
    double ritAngle_ = 0.0;
    double ritOmega_ = 0.0;
    std::vector<float> re_;
    std::vector<float> im_;
    std::vector<float> sumRe_;
    std::vector<float> sumIm_;
    std::vector<float> mono_;
};

}  // namespace ditmora::band
