#include "morse/ToneSine.h"

#include "morse/Timing.h"

#include <cmath>
#include <limits>

// Error budget of ToneSine against sinl(toneArgument(i)):
// - The sample's angle: sinl sees toneArgument(i), rounded in three extended
//   operations; the rotation assumes x_base + k d exactly. The two differ by a
//   few units in the last place of the angle: about 1e-15 for the longest
//   element the program makes (a doubled dash at 5 WPM, under 1e4 rad), and
//   still under 1e-11 at kMaxArgument.
// - Seeds and table entries: the reduction below is exact to about 1e-19; the
//   reduced angle rounded to double adds at most 4.4e-16, the double sin/cos
//   about 1.1e-16.
// - The rotation itself: two products and a sum in double, a few 1e-16.
// So a sample is within about 1e-14 of sinl for every real element, and within
// 1e-11 anywhere below kMaxArgument. Scaled by an amplitude of at most 127 that
// stays under 2e-9: far inside kLevelGuard.

namespace ditmora::morse {

namespace {

// 2 pi as hi + lo: hi keeps the leading 32 bits, so q * hi is exact for every
// quotient q below 2^32; lo carries the next 64 bits.
constexpr long double kTwoPiHi = 6.2831853069365024566650390625L;
constexpr long double kTwoPiLo = 2.43084020260247704059005768394e-10L;
constexpr long double kInvTwoPi = 0.159154943091895335768883763373L;

// sin and cos of an extended angle, |x| < 2^34: reduced to about [-pi, pi] in
// extended precision, then evaluated in double, which is accurate to a unit in
// the last place and much faster than sinl. x - q hi is exact: x and q hi are
// both whole multiples of x's last-place unit (at most 2^-29 below 2^34), and
// their difference is under 4, so it fits the 64-bit significand.
void sinCos(long double x, double& s, double& c)
{
    // The nearest whole number of turns. Rounding the quotient in double is
    // plenty (a quotient one off still leaves |r| under 4), and much cheaper
    // than nearbyintl.
    const double turns = static_cast<double>(x * kInvTwoPi);
    const long double q = static_cast<double>(static_cast<std::int64_t>(turns + (turns < 0 ? -0.5 : 0.5)));
    const double r = static_cast<double>((x - q * kTwoPiHi) - q * kTwoPiLo);
    s = std::sin(r);
    c = std::cos(r);
}

}  // namespace

long double toneArgument(std::int64_t i, double omega, double phase)
{
    return static_cast<long double>(i) / static_cast<long double>(kSampleRateHz) * static_cast<long double>(omega)
           + static_cast<long double>(phase);
}

std::uint8_t exactToneLevel(std::int64_t i, int amp, double omega, double phase)
{
    const long double value = std::sin(toneArgument(i, omega, phase)) * static_cast<long double>(amp);
    const std::int64_t level = 127 + static_cast<std::int64_t>(std::trunc(value));
    return static_cast<std::uint8_t>(level & 0xFF);
}

ToneSine::ToneSine(double omega)
    : omega_(omega)
{
    setPhase(0.0);
    const long double step = static_cast<long double>(omega) / static_cast<long double>(kSampleRateHz);
    for (int k = 0; k < kBlock; ++k)
        sinCos(k * step, sinStep_[static_cast<std::size_t>(k)], cosStep_[static_cast<std::size_t>(k)]);
}

void ToneSine::setPhase(double phase)
{
    phase_ = phase;
    // Far enough below any sample that the next call reseeds.
    base_ = std::numeric_limits<std::int64_t>::min() / 2;
}

bool ToneSine::covers(std::int64_t lastSample) const
{
    const long double largest = std::fabs(static_cast<long double>(lastSample) / static_cast<long double>(kSampleRateHz)
                                          * static_cast<long double>(omega_))
                                + std::fabs(static_cast<long double>(phase_));
    return largest < kMaxArgument;  // false for NaN too
}

void ToneSine::seed(std::int64_t i)
{
    base_ = i;
    sinCos(toneArgument(i, omega_, phase_), sinBase_, cosBase_);
}

}  // namespace ditmora::morse
