#pragma once

#include <string>
#include <string_view>

namespace ditmora::course {

// How a lesson presents what it brings before its groups: each new character
// keyed five times, a word gap between them, and (with the voice on) the new
// characters' names said first. The course window and a rendered lesson both
// take it from here, so a lesson sounds the same played or written to a file.
struct LessonIntro {
    std::string spokenName;  // UTF-8, the names joined by ", "; empty: nothing is said
    std::string keyed;       // e.g. "U U U U U"
};

inline constexpr int kIntroRepeats = 5;

LessonIntro lessonIntro(std::string_view newCharacters, bool sayNames);

// What a lesson keys: the introduction, a word gap, then the groups.
std::string lessonKeyedText(std::string_view intro, std::string_view groups);

}  // namespace ditmora::course
