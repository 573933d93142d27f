#pragma once

#include <QObject>

#include <cstdint>
#include <optional>

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

// "Play set" with the random sets: endless cycles of items drawn from the
// categories checked in the "Random set" box. The boxes are read at every
// cycle, so a change made while the set plays counts from the next one.
class RandomSetPlayer : public QObject {
    Q_OBJECT
public:
    explicit RandomSetPlayer(ui::FormMain& form);

    // Returns when playback is stopped, or after the message for no category.
    void PlayRandomSets();

    // Every run draws from this seed instead of the clock, so that a run can be
    // replayed (and rendered) item for item; none: the clock again.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }

private:
    ui::FormMain& form_;
    std::optional<std::uint32_t> seed_;
};

}  // namespace ditmora::player
