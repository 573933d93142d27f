#include "keying/GapMixture.h"

#include <algorithm>
#include <cmath>

namespace ditmora::keying {

namespace {

// Rounds of refinement: a fit that goes on from the last one moves little
// with one new gap; one from the usual spacings has further to go.
constexpr int kOnwardRounds = 3;
constexpr int kAfreshRounds = 6;
// What any fist keys, in units: the gap inside a character 0.4 to 1.6, the one
// between characters at least 1.4 times that and 1.4 to 5, the word gap at
// least 1.5 times the gap between characters.
const double kInsideLeast = std::log(0.4);
const double kInsideMost = std::log(1.6);
const double kBetweenOverInside = std::log(1.4);
const double kBetweenLeast = std::log(1.4);
const double kBetweenMost = std::log(5.0);
const double kWordOverBetween = std::log(1.5);
constexpr double kLeastSpread = 0.05;
constexpr double kMostSpread = 0.5;
// What share of a text's gaps each group has: the characters of the table
// have 1 to 6 elements, and words of one character are rare; held within
// these, the word gaps' group cannot take the gaps between characters when
// the spacing changes.
constexpr std::array<double, 3> kLeastShare{0.3, 0.08, 0.02};
constexpr std::array<double, 3> kMostShare{0.9, 0.6, 0.3};
constexpr double kHalfLife = 32.0;
// Inside 1 unit, between 3, words 7; and 1, 2 and 5.
const std::array<double, 3> kBookSpacing{0.0, std::log(3.0), std::log(7.0)};
const std::array<double, 3> kSqueezedSpacing{0.0, std::log(2.0), std::log(5.0)};

}  // namespace

void GapMixture::fit(const double* gaps, std::size_t n, bool afresh)
{
    if (n == 0)
        return;
    // The newest gap weighs most: the weight halves every kHalfLife gaps back,
    // so that a fist that changes its spacing is followed within a few
    // characters while the whole window keeps the groups apart.
    std::array<double, kMostGaps> age{};
    const std::size_t count = std::min(n, kMostGaps);
    for (std::size_t i = 0; i < count; ++i)
        age[i] = std::exp2(-static_cast<double>(count - 1 - i) / kHalfLife);
    gaps += n - count;
    double best = refine(gaps, age.data(), count, kOnwardRounds);
    if (!afresh)
        return;
    // Refining only ever climbs from where it stands, and can stand on the
    // wrong hill: gaps between characters that have grown taken for word gaps,
    // for instance. Fits from the book's spacing and from squeezed spacing
    // are tried too; the likeliest wins.
    for (const std::array<double, 3>& start : {kBookSpacing, kSqueezedSpacing}) {
        GapMixture other;
        other.mean = start;
        const double likelihood = other.refine(gaps, age.data(), count, kAfreshRounds);
        if (likelihood > best) {
            best = likelihood;
            *this = other;
        }
    }
}

double GapMixture::refine(const double* gaps, const double* age, std::size_t n, int rounds)
{
    double likelihood = 0.0;
    for (int round = 0; round <= rounds; ++round) {
        std::array<double, 3> weight{}, sum{}, squares{};
        std::array<double, 3> p{};
        likelihood = 0.0;
        // Expectation: how likely each gap belongs to each group.
        for (std::size_t i = 0; i < n; ++i) {
            double total = 0.0;
            for (std::size_t g = 0; g < 3; ++g) {
                const double z = (gaps[i] - mean[g]) / spread;
                p[g] = share[g] * std::exp(-0.5 * z * z);
                total += p[g];
            }
            if (total <= 1e-300)
                continue;  // far from every group (already held to the ends)
            likelihood += age[i] * (std::log(total) - std::log(spread));
            for (std::size_t g = 0; g < 3; ++g) {
                p[g] *= age[i] / total;
                weight[g] += p[g];
                sum[g] += p[g] * gaps[i];
                squares[g] += p[g] * gaps[i] * gaps[i];
            }
        }
        if (round == rounds)
            break;  // the likelihood of the fit as it stands
        // Maximisation: the groups' means, shares and common spread.
        const double counted = weight[0] + weight[1] + weight[2];
        if (counted <= 0.0)
            break;
        double variance = 0.0;
        for (std::size_t g = 0; g < 3; ++g) {
            if (weight[g] > 1e-9)
                mean[g] = sum[g] / weight[g];
            share[g] = std::clamp(weight[g] / counted, kLeastShare[g], kMostShare[g]);
        }
        mean[0] = std::clamp(mean[0], kInsideLeast, kInsideMost);
        mean[1] = std::clamp(mean[1], std::max(kBetweenLeast, mean[0] + kBetweenOverInside), kBetweenMost);
        mean[2] = std::max(mean[2], mean[1] + kWordOverBetween);
        for (std::size_t g = 0; g < 3; ++g)
            variance += squares[g] - 2.0 * mean[g] * sum[g] + mean[g] * mean[g] * weight[g];
        const double shares = share[0] + share[1] + share[2];
        for (double& s : share)
            s /= shares;
        spread = std::clamp(std::sqrt(std::max(0.0, variance) / counted), kLeastSpread, kMostSpread);
    }
    return likelihood;
}

double GapMixture::boundary(std::size_t g) const
{
    // Halfway between the means: the geometric mean of the two lengths. (Where
    // the groups' shares times densities meet lies further towards the rarer
    // group; a fist's errors are not normal enough for that to pay: with even
    // jitter it costs more than it gains.)
    return (mean[g] + mean[g + 1]) / 2.0;
}

}  // namespace ditmora::keying
