#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

// "Play set" with the sequence sets: fixed groups of characters that sound
// alike, played one character at a time in a fixed order, every checked set
// after the other, over and over. A box unchecked while its set plays ends that
// set after the current character.
class SequencePlayer : public QObject {
    Q_OBJECT
public:
    explicit SequencePlayer(ui::FormMain& form);

    // Returns when playback is stopped, or after the message for no set.
    void PlaySequenceSets();

    // The distractors of "Confuse" draw from this seed instead of the clock, so
    // that a run can be replayed; none: the clock again.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

private:
    ui::FormMain& form_;
    std::optional<std::uint32_t> seed_;
};

}  // namespace ditmora::player
