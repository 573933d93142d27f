#pragma once

#include "course/CourseResult.h"
#include "stats/HistoryTypes.h"

#include <vector>

namespace ditmora::stats {
class LearnerHistory;
}

namespace ditmora::course {

// A judged course session as the history keeps it: one sitting of kind Course,
// the lesson as its set, and one answer per sent character. A copy made while
// the sound plays has no answer time of its own, so every answer's time is 0.
struct CourseSitting {
    stats::SittingInfo info;
    std::vector<stats::JudgedItem> items;
};

CourseSitting courseSitting(const CourseResult& result);

// One answer per sent character of a judgement, all judged at `atMs`: a copy
// made while the sound plays (or a text keyed) has no answer time of its own.
// Each extra character typed follows as a wrong answer with nothing sent.
std::vector<stats::JudgedItem> judgedItems(const Judgement& judgement, qint64 atMs);

// Adds a judged sitting to the learner's history; nothing when it judged no
// character.
void recordSitting(stats::LearnerHistory& history, const CourseSitting& sitting);

// Adds the session to the learner's history (and so to its weak-character
// weighting).
void recordCourseResult(stats::LearnerHistory& history, const CourseResult& result);

}  // namespace ditmora::course
