#pragma once

#include "render/RenderSource.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ditmora::render {

using player::kSetLeadInMs;

// The boxes and the custom pick of a render source: fixed for the whole render.
class SourceSetInputs : public player::SetInputs {
public:
    explicit SourceSetInputs(const RenderSource& source);
    player::RandomCategories randomCategories() const override { return random_; }
    int groupLength() const override { return source_.groupLength; }
    player::SequenceChoice sequenceChoice() const override { return sequence_; }
    bool confuse() const override { return source_.confuse; }
    int customCount() const override { return int(source_.custom.size()); }
    bool customAt(int i, player::CustomPick& pick) override;
    void customEmpty(bool) override {}
    QChar drawWeak(const QString& from, Random& rng) override;

private:
    const RenderSource& source_;
    player::RandomCategories random_;
    player::SequenceChoice sequence_;
};

// A set that plays until its length is reached.
class EndlessScript : public RenderScript {
public:
    explicit EndlessScript(double seconds);
    double progress(std::int64_t frames) const override;

protected:
    std::int64_t limitFrames_;
};

// The random or the sequence sets, played by the same script as "Play set"
// plays them, with the boxes and custom pick of the source.
class SetScript : public EndlessScript {
public:
    explicit SetScript(const RenderSource& source);
    bool play(ItemRenderer& renderer, QString* error) override;

private:
    RenderSource source_;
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
