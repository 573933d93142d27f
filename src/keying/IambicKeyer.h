#pragma once

#include "keying/FixedQueue.h"
#include "keying/KeySource.h"
#include "settings/Catalogue.h"

namespace ditmora::keying {

enum class IambicMode : std::uint8_t {
    A,  // squeeze released: the element under way ends the run
    B,  // squeeze released: one more element, the opposite of the one under way
};

struct KeyerConfig {
    // What the keyer keys at (the sending window's declared ranges): anything
    // outside is brought within.
    static constexpr int kMinWpm = settings::sending::kWpm.min;
    static constexpr int kMaxWpm = settings::sending::kWpm.max;
    static constexpr int kMinWeight = settings::sending::kWeight.min;
    static constexpr int kMaxWeight = settings::sending::kWeight.max;

    IambicMode mode = IambicMode::B;
    double wpm = 20.0;  // 5..60
    // Percent; 50 keys marks and spaces as timed. Above, each mark is longer and
    // the space after it shorter by the same, so the rhythm keeps its speed.
    double weight = 50.0;  // 25..75
    bool ditMemory = true;
    bool dahMemory = true;

    bool operator==(const KeyerConfig&) const = default;
};

// An iambic keyer on the sample clock. Every edge of a run of elements lies at
// the run's first frame plus a whole number of units (plus the weight), rounded
// once, so element and gap lengths are exact to a frame at any speed. Paddle
// changes are placed by their own frames, also when they arrive a little after
// the engine has gone past them.
class IambicKeyer : public KeySource {
public:
    explicit IambicKeyer(KeyerConfig config = {});

    // Takes effect from the next run of elements.
    void setConfig(const KeyerConfig& config);
    const KeyerConfig& config() const { return config_; }
    // Frames per unit: morse::kFramesPerUnitAt1Wpm / wpm.
    double unitFrames() const { return unit_; }

    void contact(const ContactChange& change) override;
    void advance(std::int64_t to, std::vector<KeyEdge>& edges) override;
    void reset(std::int64_t frame) override;

private:
    enum class Element : std::uint8_t { None, Dit, Dah };
    enum class Phase : std::uint8_t { Idle, Mark, Space };

    void apply(const ContactChange& change);
    void startElement(Element element, std::vector<KeyEdge>& edges);
    void decide(std::vector<KeyEdge>& edges);
    std::int64_t frameAt(double units) const;
    void rebuildTiming();

    KeyerConfig config_;
    KeyerConfig pendingConfig_;
    double unit_ = 0.0;
    double weightUnits_ = 0.0;

    FixedQueue<ContactChange, 256> queue_;
    bool ditDown_ = false;
    bool dahDown_ = false;
    bool ditMemory_ = false;
    bool dahMemory_ = false;
    bool squeezed_ = false;  // the other paddle was down during this element

    Phase phase_ = Phase::Idle;
    Element element_ = Element::None;
    std::int64_t now_ = 0;         // decided up to here
    std::int64_t runStart_ = 0;    // frame of the run's first rising edge
    std::int64_t runUnits_ = 0;    // whole units from the run start to this element
    std::int64_t markEnd_ = 0;
    std::int64_t spaceEnd_ = 0;
    std::int64_t resetUpAt_ = -1;  // a key up owed after reset()
};

}  // namespace ditmora::keying
