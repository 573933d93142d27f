#pragma once

#include <string>
#include <string_view>

namespace ditmora::course {

// Which order the course teaches the characters in.
enum class OrderKind {
    Lcwo,    // the order of LCWO, the default
    Second,  // the other order in common use
    Own,     // the learner's own
};

// The characters of an order, lesson 1 = the first two, lesson N = the first N + 1.
struct KochOrder {
    std::string characters;  // upper case, each once, each with a Morse code

    int lessonCount() const { return characters.size() < 2 ? 0 : static_cast<int>(characters.size()) - 1; }
    // The characters of a lesson (held to 1..lessonCount()).
    std::string lessonCharacters(int lesson) const;
    // What the lesson brings that the one before did not: both characters for
    // lesson 1, one afterwards.
    std::string newCharacters(int lesson) const;
    int clampLesson(int lesson) const;
};

// The orders' names in the settings file and on the command line: "lcwo",
// "second", "own", in the order of OrderKind.
std::string_view orderKindName(OrderKind kind);
// The kind for an exact name; false when there is none.
bool orderKindNamed(std::string_view name, OrderKind* kind);

std::string_view lcwoOrder();
std::string_view secondOrder();
KochOrder builtInOrder(OrderKind kind);

// A learner's own order as typed: its characters in turn, spaces ignored, letters
// in any case. Returns an empty message when it can be taken, otherwise what is
// wrong with it (empty, a repeat, a character without a code, too short).
struct ParsedOrder {
    KochOrder order;
    std::string error;  // empty: taken
};
ParsedOrder parseOwnOrder(std::string_view typed);

// The order the settings ask for; an unusable own order falls back to LCWO's.
KochOrder orderFor(OrderKind kind, std::string_view own);

}  // namespace ditmora::course
