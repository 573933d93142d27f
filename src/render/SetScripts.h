#pragma once

#include "render/RenderSource.h"

#include <cstdint>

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

private:
    std::int64_t limitFrames_;
};

class RandomSetScript : public EndlessScript {
public:
    RandomSetScript(const player::RandomCategories& categories, int groupLength, double seconds);
    bool play(ItemRenderer& renderer, QString* error) override;

private:
    player::RandomCategories categories_;
    int groupLength_;
};

class SequenceSetScript : public EndlessScript {
public:
    SequenceSetScript(const SequenceChoice& choice, double seconds);
    bool play(ItemRenderer& renderer, QString* error) override;

private:
    SequenceChoice choice_;
};

// A Koch lesson's groups as the course draws them: the lesson's characters,
// the new ones more often, a word gap between groups.
class KochScript : public EndlessScript {
public:
    KochScript(int lesson, int groupLength, double seconds);
    bool play(ItemRenderer& renderer, QString* error) override;

private:
    int lesson_;
    int groupLength_;
};

}  // namespace ditmora::render
