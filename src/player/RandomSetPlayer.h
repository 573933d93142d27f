#pragma once

#include <QObject>

namespace ditmora {
class Random;
}

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

struct RandomCategories;
struct CycleDraws;

// Endless cycles of items drawn from the categories checked in the "Random set"
// box. The boxes are read at every cycle, so a change made while the set plays
// counts from the next one.
class RandomSetPlayer : public QObject {
    Q_OBJECT
public:
    explicit RandomSetPlayer(ui::FormMain& form);

    // Returns when playback is stopped, or after the message for no category.
    void PlayRandomSets();

private:
    RandomCategories checkedCategories() const;
    // Plays one drawn character, with its spoken name on the meaning line when
    // `withMeaning`.
    void playCharacter(int code, bool withMeaning);
    // Whether a multi-character step of the cycle plays: its category is wanted
    // and no stop was asked for. Such items play in Whole Text mode, which is
    // selected here.
    bool wordStep(bool wanted);
    void playCustomDraws();
    // "Weak characters first": the single characters and the groups are drawn
    // with the learner's weak characters more often.
    bool weakFirst() const;
    void weighDraws(CycleDraws& draw, Random& rng);
    QString weakGroup(int length, Random& rng);

    ui::FormMain& form_;
};

}  // namespace ditmora::player
