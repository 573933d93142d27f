#pragma once

#include "player/ItemSink.h"
#include "player/RandomCycle.h"

#include <QString>

#include <array>

namespace ditmora {
class Random;
}

namespace ditmora::player {

// The sequence set's boxes: "Seq 1" to "Seq 8", then the alphabet, the digits,
// the specials and the custom pick (in the list's order).
struct SequenceChoice {
    std::array<bool, 8> seq{};
    bool alphabet = false;
    bool numbers = false;
    bool specials = false;
    bool custom = false;

    bool any() const;
};

// An entry of the custom manager's pick as the sets play it: a lone character
// is played as a character (Each Char), anything else as a text.
struct CustomPick {
    QString text;
    QString meaning;  // shown on the meaning line while a text plays
    bool isCharacter = false;
};

// What a set reads while it plays. Each is asked at the moment it matters, so
// a box changed in the window while a set plays counts from then on.
class SetInputs {
public:
    virtual ~SetInputs() = default;
    virtual RandomCategories randomCategories() const = 0;
    virtual int groupLength() const = 0;
    virtual SequenceChoice sequenceChoice() const = 0;
    // "Confuse": a distractor group before each entry of the custom pick.
    virtual bool confuse() const = 0;
    virtual int customCount() const = 0;
    // Entry i as it is to be played; false when there is no longer such an entry.
    virtual bool customAt(int i, CustomPick& pick) = 0;
    // A set found the custom pick empty: its box goes off.
    virtual void customEmpty(bool inSequence) = 0;
    // "Weak characters first": single characters and groups lean to the
    // learner's weak characters.
    virtual bool weakFirst() const { return false; }
    virtual QChar drawWeak(const QString& from, Random& rng) = 0;
};

// Where a set's items go; besides texts, a set plays single characters, shows
// meanings and switches the repeat mode per item.
class SetSink : public ItemSink {
public:
    // The repeat mode items play in: Each Char, or Whole Text.
    virtual void setEachChar(bool eachChar) = 0;
    virtual void showMeaning(const QString&) {}
    // One item, character after character.
    virtual void playItem(const QString& text) = 0;
    // A group heard but not shown, nor answered.
    virtual void playDistractor(const QString& group) = 0;
    // Nothing is chosen to play; `message` says what to choose.
    virtual void nothingChosen(const char* message) = 0;
};

// "Play set" waits this long before its first item.
inline constexpr int kSetLeadInMs = 500;

inline constexpr const char* kNoRandomSetMessage = "Please choose a random character set";
inline constexpr const char* kNoSequenceSetMessage = "Please choose a sequence character set";

// A character's spoken name in capitals, as the meaning line shows it ("ECHO").
QString spokenNameCaps(int code);

// Endless cycles of items drawn from the checked categories. Returns when the
// sink stops, or false when nothing was chosen.
bool PlayRandomSets(SetInputs& inputs, SetSink& sink, Random& rng);

// The sequence sets, every checked set after the other, over and over; a box
// unchecked while its set plays ends that set after the current character.
bool PlaySequenceSets(SetInputs& inputs, SetSink& sink, Random& rng);

}  // namespace ditmora::player
