#pragma once

#include <QString>

#include "course/CourseRecord.h"
#include "keying/KeyedText.h"

namespace ditmora::keying {

// A judged sitting of sending as the history keeps it: a sitting of kind Sending,
// the text's source as its set, one answer per character of the text: the
// character the decoder read (or the marked unknown), judged by the alignment.
course::CourseSitting sendingSitting(const SendingResult& result, const QString& set);

}  // namespace ditmora::keying
