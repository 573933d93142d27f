#pragma once

#include "course/CopyJudge.h"
#include "morse/StandardTiming.h"

#include <chrono>
#include <string>

namespace ditmora::course {

// A lesson moves on at this accuracy or better.
inline constexpr double kAdvanceAccuracy = 90.0;

inline bool advanceEarned(double accuracy)
{
    return accuracy >= kAdvanceAccuracy;
}

// One judged session, as the history keeps it: when, how fast, which lesson,
// and for every sent character what was typed and how it was judged.
struct CourseResult {
    std::chrono::system_clock::time_point started;
    std::chrono::system_clock::time_point ended;
    int lesson = 1;
    std::string lessonCharacters;
    std::string newCharacters;
    morse::StandardSpeed speed;
    std::string sent;     // the groups heard (the whole text when not stopped early)
    std::u32string copy;  // as typed
    bool completed = false;  // false when the learner stopped early
    Judgement judgement;
};

}  // namespace ditmora::course
