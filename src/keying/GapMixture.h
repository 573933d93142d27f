#pragma once

#include <array>
#include <cstddef>

namespace ditmora::keying {

// The gaps of a fist as three groups: inside characters, between characters,
// between words. Each group is a normal distribution of the logarithm of the
// gap's length in units (a fist errs by a factor), all of one spread, each
// with its share of the gaps. Fitted to the recent gaps by expectation
// maximisation, starting from the last fit, so that every gap is weighed anew
// each time: an estimate that was off does not stay off by having sorted the
// gaps it learns from. The shares matter: there are about three gaps inside
// characters for every one between them, and a model without them splits the
// gaps inside characters in two and takes the upper half for gaps between
// characters.
struct GapMixture {
    // Inside 1 unit, between 3, words 7, as by the book.
    std::array<double, 3> mean{0.0, 1.0986122886681098, 1.9459101090932196};
    std::array<double, 3> share{0.6, 0.3, 0.1};
    double spread = 0.25;

    // At most this many gaps take part, the newest.
    static constexpr std::size_t kMostGaps = 128;
    // Refits to `n` logarithms of gap lengths in units, the oldest first;
    // `afresh` also tries fits from the usual spacings.
    void fit(const double* gaps, std::size_t n, bool afresh);
    // The logarithm of the length past which a gap belongs to group `g + 1`
    // rather than group `g` (the one more likely to have keyed it).
    double boundary(std::size_t g) const;

private:
    // Rounds of expectation maximisation; the weighted log-likelihood of the result.
    double refine(const double* gaps, const double* age, std::size_t n, int rounds);
};

}  // namespace ditmora::keying
