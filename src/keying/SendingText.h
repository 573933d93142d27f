#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ditmora::keying {

// Where the text to send comes from.
enum class TextSource : std::uint8_t {
    KochLesson,  // random groups of a lesson's characters, new ones more often
    Words,       // common words and abbreviations
    CallSigns,   // amateur call signs
    Own,         // the learner's own text
};
inline constexpr int kTextSourceCount = 4;

struct TextChoice {
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 50;
    TextSource source = TextSource::KochLesson;
    int lesson = 2;    // Koch lesson (LCWO order)
    int count = 10;    // groups, words or calls
    std::string own;   // the learner's text, as typed (Latin-1)
};

// The longest own text taken (characters after clean-up); more is cut off so a
// paste of a whole book neither stalls nor fills the history.
inline constexpr std::size_t kMaxOwnText = 500;

// A text that can be sent: upper case, words separated by single spaces, only
// characters the Morse table has (others are dropped). Empty when nothing is
// left: the caller says so.
std::string sendableText(std::string_view typed);

// The text for a choice; the same seed gives the same text.
std::string sendingText(const TextChoice& choice, std::uint32_t seed);

// How the history names the set practised: "Koch lesson 5", "Words", ...
std::string sourceName(const TextChoice& choice);

}  // namespace ditmora::keying
