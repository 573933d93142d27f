#pragma once

#include "player/RandomCycle.h"
#include "player/SetScript.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ditmora::render {

class ItemRenderer;

// The sets' choices as the window's set players read them.
using SequenceChoice = player::SequenceChoice;
using CustomPick = player::CustomPick;

// What a render plays, as a value: it can be handed to another thread.
struct RenderSource {
    enum class Kind { Text, File, RandomSet, SequenceSet, Koch };
    Kind kind = Kind::Text;

    QString text;              // Text
    QString path;              // File: a regular file (read a piece at a time)
    bool wordByWord = false;   // File: each word an item ("Split file"); Text too
    bool asSet = false;        // Text or File played as "Play set": the set's lead-in pause first

    player::RandomCategories random;  // RandomSet
    int groupLength = 5;              // RandomSet, 2..6
    SequenceChoice sequence;          // SequenceSet
    int kochLesson = 1;               // Koch: a lesson of the order (1 = its first two characters)
    int kochGroupLength = 5;          // Koch: 1..10, 0 for lengths drawn from 2..7
    std::string kochOrder;            // Koch: the order's characters; empty: LCWO's
    bool kochSayName = true;          // Koch: the new characters' names said before the introduction

    // The custom manager's pick, in the list's order ("Custom" in the random set,
    // "Custom" in the sequence set), and "Confuse": a distractor group before
    // each of its items.
    std::vector<CustomPick> custom;
    bool confuse = false;

    // Endless sets end after this many seconds of sound (the item playing then
    // is finished).
    double seconds = 300;

    bool endless() const { return kind == Kind::RandomSet || kind == Kind::SequenceSet || kind == Kind::Koch; }
};

// Plays a source into an item renderer.
class RenderScript {
public:
    virtual ~RenderScript() = default;
    // Plays everything, or until the renderer stops. False with `error` set when
    // the source could not be read.
    virtual bool play(ItemRenderer& renderer, QString* error) = 0;
    // How far along it is, 0..1 (frames: what has been rendered so far).
    virtual double progress(std::int64_t frames) const = 0;
};

std::unique_ptr<RenderScript> makeScript(const RenderSource& source);

}  // namespace ditmora::render
