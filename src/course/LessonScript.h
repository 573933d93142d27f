#pragma once

#include "course/GroupGenerator.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ditmora::course {

class KochOrder;

// What one sitting of a lesson sounds: the new characters' names (optional),
// their introduction, then the groups that are judged.
struct LessonText {
    std::string spokenName;  // UTF-8; empty: nothing is said
    std::string intro;       // e.g. "U U U U U"
    std::string groups;      // separated by single spaces
};

struct LessonChoice {
    int lesson = 1;
    GroupLength length;
    std::uint32_t seed = 1;
    bool sayNames = true;
    double seconds = 300;  // of groups; the introduction comes on top
};

// Leans the draw of a lesson's groups (weak characters first), given the
// lesson's characters.
using GroupWeighing = std::function<void(GroupGenerator&, const std::string& lessonCharacters)>;

// A sitting of a lesson of `order`, keyed at `speed`.
LessonText planLesson(const KochOrder& order, const LessonChoice& choice, morse::StandardSpeed speed,
                      const GroupWeighing& weigh = {});

// One step of what a sitting keys.
struct LessonStep {
    bool wordGap = false;  // a word gap; else a character
    char character = 0;
    bool judged = false;          // a character of the groups, not of the introduction
    std::size_t groupsIndex = 0;  // its index in the groups, when judged
    std::string_view endsGroup;   // the group it completes, if it is a group's last
};

// The keyed part of a sitting step by step: the introduction, a word gap, the
// groups. The course window's player takes a step whenever its look-ahead runs
// low; a render takes them one after the other.
class LessonScript {
public:
    explicit LessonScript(const LessonText& text);

    // The next step; false once everything was keyed.
    bool next(LessonStep& step);
    bool finished() const { return next_ >= text_.size(); }
    // Every step of the introduction has been taken: what follows is judged.
    bool introDone() const { return next_ >= groupsFrom_; }
    const std::string& keyedText() const { return text_; }

private:
    std::string text_;  // intro, a word gap, then the groups
    std::size_t groupsFrom_;
    std::size_t next_ = 0;
};

}  // namespace ditmora::course
