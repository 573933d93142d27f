#pragma once

#include "render/RenderSource.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ditmora::render {

// "Play set" waits this long before its first item.
inline constexpr int kSetLeadInMs = 500;

// A set that plays until its length is reached.
class EndlessScript : public RenderScript {
public:
    explicit EndlessScript(double seconds);
    double progress(std::int64_t frames) const override;

protected:
    bool more(const ItemRenderer& renderer) const;
    // A character in Each Char mode, or a word in Whole Text mode, and its answer.
    void character(ItemRenderer& renderer, int code);
    void word(ItemRenderer& renderer, const QString& text);
    // An entry of the custom pick, after a distractor group with "Confuse" on.
    // The random player plays a text's distractor in the repeat mode of the item
    // before; the sequence player switches to Whole Text first (`textModeFirst`).
    void customItem(ItemRenderer& renderer, const CustomPick& item, bool confuse, bool textModeFirst);

    std::int64_t limitFrames_;
};

class RandomSetScript : public EndlessScript {
public:
    RandomSetScript(const RenderSource& source);
    bool play(ItemRenderer& renderer, QString* error) override;

private:
    player::RandomCategories categories_;
    int groupLength_;
    std::vector<CustomPick> custom_;
    bool confuse_;
};

class SequenceSetScript : public EndlessScript {
public:
    SequenceSetScript(const RenderSource& source);
    bool play(ItemRenderer& renderer, QString* error) override;

private:
    SequenceChoice choice_;
    std::vector<CustomPick> custom_;
    bool confuse_;
};

// A Koch lesson as the course window plays it: the new
// characters' names said, each new character keyed five times, then the groups
// the course draws for the same seed until the length is reached (the
// introduction comes on top), all at the course's Farnsworth or Wordsworth speed.
class KochScript : public EndlessScript {
public:
    explicit KochScript(const RenderSource& source);
    bool play(ItemRenderer& renderer, QString* error) override;
    double progress(std::int64_t frames) const override;

private:
    std::string order_;
    int lesson_;
    int groupLength_;
    bool sayName_;
    double seconds_;
    std::atomic<std::int64_t> totalFrames_{0};  // known once the lesson is planned
};

}  // namespace ditmora::render
