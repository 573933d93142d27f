#pragma once

#include <array>

namespace ditmora::band {

// The receiver's CW filter: an 8th-order Butterworth band-pass (four biquads),
// -3 dB exactly at its two edges, unity gain at their geometric centre, flat
// across the passband and falling 48 dB per octave of the band-pass's own
// frequency scale outside it.
class BandPass {
public:
    static constexpr int kSections = 4;

    // The passband [lowHz, highHz]; 0 < lowHz < highHz < rate / 2.
    BandPass(double lowHz, double highHz);

    double lowHz() const { return low_; }
    double highHz() const { return high_; }

    // The designed gain at a frequency (for the window and the tests).
    double response(double hz) const;

    // Filters n samples in place.
    void process(float* x, int n);
    void reset();

private:
    struct Section {
        double b0 = 0.0;  // b1 = 0, b2 = -b0: a zero at DC and one at Nyquist
        double a1 = 0.0;
        double a2 = 0.0;
        double s1 = 0.0;  // transposed direct form II state
        double s2 = 0.0;
    };
    double low_;
    double high_;
    std::array<Section, kSections> sections_{};
};

}  // namespace ditmora::band
