#include "course/CourseRecord.h"

#include "stats/LearnerHistory.h"

#include <QString>
#include <cmath>

namespace ditmora::course {

namespace {

qint64 epochMs(std::chrono::system_clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

QString characterText(char32_t c)
{
    return c == 0 ? QString() : QString::fromUcs4(&c, 1);
}

stats::Verdict historyVerdict(Verdict verdict)
{
    // A character nothing was typed for is what an unanswered item is in the
    // self test: no answer at all, rather than a confusion with something.
    switch (verdict) {
    case Verdict::Copied:
        return stats::Verdict::Correct;
    case Verdict::Mistaken:
        return stats::Verdict::Wrong;
    case Verdict::Missed:
        break;
    }
    return stats::Verdict::Timeout;
}

}  // namespace

CourseSitting courseSitting(const CourseResult& result)
{
    CourseSitting sitting;
    sitting.info.kind = stats::SittingKind::Course;
    sitting.info.startMs = epochMs(result.started);
    sitting.info.endMs = epochMs(result.ended);
    const int c = int(std::lround(result.speed.characterWpm));
    const int s = int(std::lround(result.speed.effectiveWpm));
    sitting.info.wpm = c;
    sitting.info.effectiveWpm = s == c ? 0 : s;
    sitting.info.set = QStringLiteral("Koch lesson %1").arg(result.lesson);
    sitting.items = judgedItems(result.judgement, sitting.info.endMs);
    return sitting;
}

std::vector<stats::JudgedItem> judgedItems(const Judgement& judgement, qint64 atMs)
{
    std::vector<stats::JudgedItem> items;
    for (const SentCharacter& ch : judgement.characters) {
        stats::JudgedItem item;
        item.atMs = atMs;
        item.sent = characterText(ch.sent);
        item.verdict = historyVerdict(ch.verdict);
        if (ch.verdict == Verdict::Mistaken)
            item.received = characterText(ch.typed);
        else if (ch.verdict == Verdict::Copied)
            item.received = item.sent;
        items.push_back(item);
    }
    // Characters typed that match nothing sent count against the sitting, as
    // they do in its result: each is kept as a wrong answer to nothing.
    std::size_t extras = 0;
    for (const AlignedColumn& column : judgement.columns) {
        if (column.extra() && column.typed != 0 && column.typed != U' ' && extras < judgement.extra) {
            stats::JudgedItem item;
            item.atMs = atMs;
            item.received = characterText(column.typed);
            item.verdict = stats::Verdict::Wrong;
            items.push_back(item);
            ++extras;
        }
    }
    for (; extras < judgement.extra; ++extras) {
        stats::JudgedItem item;  // beyond the part of a long copy that was aligned
        item.atMs = atMs;
        item.verdict = stats::Verdict::Wrong;
        items.push_back(item);
    }
    return items;
}

void recordCourseResult(stats::LearnerHistory& history, const CourseResult& result)
{
    recordSitting(history, courseSitting(result));
}

void recordSitting(stats::LearnerHistory& history, const CourseSitting& sitting)
{
    if (sitting.items.empty())
        return;
    const auto id = history.beginSitting(sitting.info);
    for (const stats::JudgedItem& item : sitting.items)
        history.record(id, item);
    history.endSitting(id, sitting.info.endMs);
}

}  // namespace ditmora::course
