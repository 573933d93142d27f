/*
 * Turns a judged sending result into a history sitting: kind Sending, start and end in
 * milliseconds since the system clock's epoch, the set speed, and the given set name.
 */
#include "keying/SendingRecord.h"

#include <chrono>

namespace ditmora::keying {

course::CourseSitting sendingSitting(const SendingResult& result, const QString& set)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    course::CourseSitting sitting;
    sitting.info.kind = stats::SittingKind::Sending;
    sitting.info.startMs = duration_cast<milliseconds>(result.started.time_since_epoch()).count();
    sitting.info.endMs = duration_cast<milliseconds>(result.ended.time_since_epoch()).count();
    sitting.info.wpm = result.wpm;
    sitting.info.set = set;
    // Every judged item carries the sitting's end time as its stamp.
    sitting.items = course::judgedItems(result.judgement, sitting.info.endMs);
    return sitting;
}

}  // namespace ditmora::keying
