#pragma once

#include "morse/StandardTiming.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ditmora::course {

// How long the groups of a session are.
struct GroupLength {
    static constexpr int kRandom = 0;
    static constexpr int kMinFixed = 1;
    static constexpr int kMaxFixed = 10;
    static constexpr int kMinRandom = 2;
    static constexpr int kMaxRandom = 7;
    int fixed = 5;  // 1..10, or kRandom for a length drawn from 2..7 per group
};

// The random groups of one session: characters of the lesson, the new ones drawn
// about twice as often as each older one. Pure: the same seed gives the same
// groups, on every machine (the draws use only the generator's raw output).
class GroupGenerator {
public:
    GroupGenerator(std::string lessonCharacters, std::string newCharacters, GroupLength length,
                   std::uint32_t seed);

    std::string nextGroup();
    // The weight of a character in the draw (2 for the new ones, 1 otherwise).
    int weight(char ch) const;

    // Weak characters first: each character's weight is multiplied by
    // `factor(ch)` (a positive number, larger for a character missed more).
    // Without it every draw is the plain weighted one above.
    void weightBy(const std::function<double(char)>& factor);

private:
    int draw(int n);  // 0 <= r < n, without modulo bias
    std::uint64_t next();
    char drawWeighted();

    std::string pool_;  // each character as many times as its weight
    // With weightBy: the distinct characters and their running weight totals.
    std::string weightedChars_;
    std::vector<double> cumulative_;
    std::string newCharacters_;
    GroupLength length_;
    std::uint64_t state_;
};

// Groups, separated by single spaces, until the keyed text at the given speed
// lasts `seconds` (the last group may run past it). Empty for an empty lesson.
std::string sessionText(GroupGenerator& generator, morse::StandardSpeed speed, double seconds);

// How long a text lasts at the given speed, up to the start of the gap after its
// last character.
double keyedSeconds(const std::string& text, morse::StandardSpeed speed);

}  // namespace ditmora::course
