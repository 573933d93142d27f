#pragma once

#include "course/CourseResult.h"

#include <QObject>

namespace ditmora::course {

// What the course tells those who listen without opening its window: each
// judged session, as it is judged (spoken results speak it).
class CourseEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void sessionJudged(const ditmora::course::CourseResult& result);
};

}  // namespace ditmora::course
