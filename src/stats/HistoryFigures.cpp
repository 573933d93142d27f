/*
 * Turns judged answers into the figures the statistics show: per-character accuracy and median
 * times, confusion pairs, a progress chart, recent sittings and the best accuracy per course
 * lesson. A FigureTally is fed addSitting for a sitting before addAnswer for its answers, then
 * finish once. computeFigures does this for rows held in memory. Characters are indexed by a code
 * below 128 into fixed arrays, and confusions are keyed by the sent and typed codes packed into
 * one 32-bit number. finish sorts the figures, groups sittings into chart points through addPoints
 * and reads lesson numbers from set names.
 */
#include "stats/HistoryFigures.h"

#include "morse/MorseTable.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <numeric>

namespace ditmora::stats {

namespace {

constexpr qint64 kHourMs = 3600LL * 1000;
constexpr qint64 kDayMs = 24 * kHourMs;

// A course copy is typed while the sound goes on, and a keyed text is judged as
// a whole: their answers have no time of their own and must not pull the
// medians towards zero.
bool timed(SittingKind kind)
{
    return kind != SittingKind::Course && kind != SittingKind::Sending;
}

// The stretch of time one point of the progress chart stands for: the shortest
// of these that keeps the chart within its points.
qint64 progressStep(qint64 spanMs)
{
    // Example: a 30-day span is 720 hours, not under 240 points at one hour each, but 30 days is,
    // so each point stands for a day.
    for (const qint64 step : {kHourMs, kDayMs, 7 * kDayMs, 28 * kDayMs, 91 * kDayMs, 364 * kDayMs}) {
        if (spanMs / step < kMaxProgressPoints)
            return step;
    }
    // Only for spans beyond 240 steps of 364 days. Rounding the step up keeps spanMs / step below
    // kMaxProgressPoints.
    return spanMs / (kMaxProgressPoints - 1) + 1;
}

}  // namespace

bool isMorseCharacter(QChar c)
{
    // The code < 128 test keeps every counted character within the 128-entry arrays of
    // FigureTally. Lower case is refused, so callers upper-case before testing.
    return c.unicode() < 128 && morse::hasCode(c.unicode()) && !c.isLower();
}

std::vector<CharOutcome> characterOutcomes(QStringView sent, QStringView received, Verdict verdict)
{
    std::vector<CharOutcome> out;
    // A Correct verdict marks every character as hit, whatever was typed at each position.
    const bool whole = verdict == Verdict::Correct;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QChar c = sent[i].toUpper();
        if (!isMorseCharacter(c))
            continue;
        CharOutcome o;
        o.ch = c;
        // On a timeout, typed stays null. Example: sent "CQ", received "C", Wrong gives C hit and
        // Q missed with a null typed.
        if (verdict != Verdict::Timeout && i < received.size())
            o.typed = received[i].toUpper();
        o.hit = whole || o.typed == c;
        out.push_back(o);
    }
    return out;
}

std::vector<CharOutcome> characterOutcomes(const JudgedItem& item)
{
    return characterOutcomes(item.sent, item.received, item.verdict);
}

int medianOf(std::vector<int>& values)
{
    if (values.empty())
        return -1;
    // The lower middle for an even count: with 4 values, index 1 after nth_element.
    const auto middle = values.begin() + std::ptrdiff_t((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

int lessonOfSet(const QString& set)
{
    // Compiled once; "Koch lesson 12" gives 12, and any other name, or more than three digits,
    // gives 0.
    static const QRegularExpression pattern(QStringLiteral("^Koch lesson (\\d{1,3})$"));
    const QRegularExpressionMatch match = pattern.match(set);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

FigureTally::FigureTally(const HistoryFilter& filter) : filter_(filter) {}

int FigureTally::addSitting(qint64 sittingId, SittingKind kind, qint64 startMs, const QString& set)
{
    // A filtered sitting gets -1, which addAnswer ignores, so its answers add nothing.
    if (filter_.kind && kind != *filter_.kind)
        return -1;
    if (filter_.sinceMs > 0 && startMs < filter_.sinceMs)
        return -1;
    // Each distinct set name is stored once, and a sitting keeps only its index into sets_.
    int setAt = int(sets_.size());
    if (const auto found = setIndex_.constFind(set); found != setIndex_.cend()) {
        setAt = found.value();
    } else {
        setIndex_.insert(set, setAt);
        sets_.push_back(set);
    }
    Sitting s;
    s.id = sittingId;
    s.startMs = startMs;
    s.kind = kind;
    s.set = setAt;
    sittings_.push_back(s);
    return int(sittings_.size()) - 1;
}

void FigureTally::addAnswer(int sitting, QStringView sent, QStringView received, Verdict verdict, int answerMs,
                            int count)
{
    // count adds the same answer that many times in one call.
    if (sitting < 0 || count <= 0)
        return;
    Sitting& s = sittings_[std::size_t(sitting)];
    // A character typed where nothing was sent is kept as an answer without a
    // sent text: it counts against the sitting, and against no character.
    if (sent.isEmpty()) {
        s.extra += count;
        return;
    }
    items_ += count;
    s.items += count;
    const bool correct = verdict == Verdict::Correct;
    // A drill answer typed before the sound ended is kept with a time of 0:
    // it has no reaction time.
    const bool isTimed = timed(s.kind) && !(s.kind == SittingKind::Drill && answerMs <= 0);
    if (correct) {
        s.correct += count;
        if (isTimed)
            sittingTimes_.insert(sittingTimes_.end(), std::size_t(count), {sitting, answerMs});
    }
    // One character sent and typed, as nearly every drill and course answer is:
    // judged without building the list of outcomes.
    CharOutcome single[1];
    std::vector<CharOutcome> many;
    const CharOutcome* outcomes = single;
    std::size_t n = 0;
    // Follows the rules of characterOutcomes for a single character, without allocating a vector.
    if (sent.size() == 1) {
        const QChar c = sent[0].toUpper();
        if (isMorseCharacter(c)) {
            single[0].ch = c;
            if (verdict != Verdict::Timeout && !received.isEmpty())
                single[0].typed = received[0].toUpper();
            single[0].hit = correct || single[0].typed == c;
            n = 1;
        }
    } else {
        many = characterOutcomes(sent, received, verdict);
        outcomes = many.data();
        n = many.size();
    }
    // Time per character, so a five-letter word is not five times slower.
    const int perChar = n == 0 ? 0 : answerMs / int(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CharOutcome& o = outcomes[i];
        CharFigure& f = chars_[o.ch.unicode()];
        f.ch = o.ch;
        f.sent += count;
        if (o.hit) {
            f.correct += count;
            // Per-character times come only from answers judged correct as a whole and timed, not
            // from hits inside a wrong answer.
            if (correct && isTimed)
                charTimes_[o.ch.unicode()].insert(charTimes_[o.ch.unicode()].end(), std::size_t(count), perChar);
        } else if (verdict == Verdict::Wrong && isMorseCharacter(o.typed)) {
            // Only a Morse character typed is a confusion: a stray key says
            // nothing about what was heard.
            pairs_[quint32(o.ch.unicode()) << 16 | o.typed.unicode()] += count;
        }
    }
}

void FigureTally::addPoints(HistoryFigures& figures, std::vector<int>& order)
{
    if (order.empty())
        return;
    const qint64 first = sittings_[std::size_t(order.front())].startMs;
    const qint64 last = sittings_[std::size_t(order.back())].startMs;
    // When every sitting fits within kMaxProgressPoints, each gets its own point and step stays 0.
    // stretchOf, which divides by step, is then never called.
    const bool each = order.size() <= std::size_t(kMaxProgressPoints);
    const qint64 step = each ? 0 : progressStep(last - first);
    figures.progressStepMs = step;
    // Stretches begin at local midnight (or the hour), as a learner counts days.
    const qint64 offset = qint64(QDateTime::fromMSecsSinceEpoch(first).offsetFromUtc()) * 1000;
    const auto stretchOf = [&](qint64 startMs) {
        const qint64 local = startMs + offset;
        // Floors instead of truncating towards zero. Example: local -1 with a one-hour step gives
        // -1, not 0.
        return local >= 0 ? local / step : (local - step + 1) / step;
    };
    std::vector<int> pointOf(sittings_.size(), -1);
    qint64 stretch = 0;
    for (const int i : order) {
        const Sitting& s = sittings_[std::size_t(i)];
        const qint64 here = each ? 0 : stretchOf(s.startMs);
        // order is sorted by start, so the sittings of one stretch are adjacent and each stretch
        // opens exactly one point.
        if (each || figures.progress.empty() || here != stretch) {
            SittingPoint p;
            p.sittingId = s.id;
            p.startMs = s.startMs;
            p.kind = s.kind;
            p.sittings = 0;
            figures.progress.push_back(p);
            stretch = here;
        }
        SittingPoint& p = figures.progress.back();
        // A point gathering several sittings keeps no single sitting id.
        if (p.sittings > 0)
            p.sittingId = 0;
        ++p.sittings;
        p.lastStartMs = s.startMs;
        p.items += s.items;
        p.extra += s.extra;
        p.correct += s.correct;
        pointOf[std::size_t(i)] = int(figures.progress.size()) - 1;
    }
    // The medians: the times grouped by point, then the middle of each group.
    std::vector<int> firstOf(figures.progress.size() + 1, 0);
    for (const auto& [sitting, ms] : sittingTimes_)
        ++firstOf[std::size_t(pointOf[std::size_t(sitting)]) + 1];
    std::partial_sum(firstOf.begin(), firstOf.end(), firstOf.begin());
    std::vector<int> times(sittingTimes_.size());
    // fill holds each group's next free slot and moves forward as its times are placed.
    std::vector<int> fill(firstOf.begin(), firstOf.end() - 1);
    for (const auto& [sitting, ms] : sittingTimes_)
        times[std::size_t(fill[std::size_t(pointOf[std::size_t(sitting)])]++)] = ms;
    for (std::size_t p = 0; p < figures.progress.size(); ++p) {
        SittingPoint& point = figures.progress[p];
        point.accuracy = accuracyOf(point.correct, point.items, point.extra);
        const auto begin = times.begin() + firstOf[p];
        const auto end = times.begin() + firstOf[p + 1];
        if (begin != end) {
            // The lower middle, as in medianOf.
            const auto middle = begin + (end - begin - 1) / 2;
            std::nth_element(begin, middle, end);
            point.medianMs = *middle;
        }
    }
}

HistoryFigures FigureTally::finish()
{
    HistoryFigures figures;
    figures.items = items_;

    for (std::size_t c = 0; c < chars_.size(); ++c) {
        // Characters never sent are left out of the figures.
        if (chars_[c].sent == 0)
            continue;
        chars_[c].medianMs = medianOf(charTimes_[c]);
        figures.characters.push_back(chars_[c]);
    }
    std::sort(figures.characters.begin(), figures.characters.end(), [](const CharFigure& a, const CharFigure& b) {
        // Compared as whole-number cross products: no rounding decides an order.
        const qint64 left = qint64(a.correct) * b.sent;
        const qint64 right = qint64(b.correct) * a.sent;
        if (left != right)
            return left < right;
        if (a.sent != b.sent)
            return a.sent > b.sent;
        if (a.medianMs != b.medianMs)
            return a.medianMs > b.medianMs;
        return a.ch < b.ch;
    });

    for (auto it = pairs_.cbegin(); it != pairs_.cend(); ++it)
        figures.confusions.push_back({QChar(ushort(it.key() >> 16)), QChar(ushort(it.key() & 0xffff)), it.value()});
    std::sort(figures.confusions.begin(), figures.confusions.end(), [](const Confusion& a, const Confusion& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return std::pair(a.sent, a.typed) < std::pair(b.sent, b.typed);
    });

    // Sittings with something judged, oldest first.
    std::vector<int> order;
    order.reserve(sittings_.size());
    for (std::size_t i = 0; i < sittings_.size(); ++i) {
        // A sitting with neither answers nor extras takes no part in the chart, the recent list or
        // the lessons.
        if (sittings_[i].items + sittings_[i].extra > 0)
            order.push_back(int(i));
    }
    // stable_sort keeps sittings with the same start in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return sittings_[std::size_t(a)].startMs < sittings_[std::size_t(b)].startMs; });
    figures.sittings = int(order.size());
    addPoints(figures, order);

    // Walks order backwards, so recent is newest first, and stops at kRecentSittings.
    for (auto it = order.rbegin(); it != order.rend() && figures.recent.size() < std::size_t(kRecentSittings); ++it) {
        const Sitting& s = sittings_[std::size_t(*it)];
        figures.recent.push_back({s.id, s.startMs, s.kind, sets_[std::size_t(s.set)], s.items, s.extra, s.correct,
                                  accuracyOf(s.correct, s.items, s.extra)});
    }

    std::map<int, LessonBest> lessons;
    // Each lesson number is parsed once per distinct set name, not once per sitting.
    std::vector<int> lessonOfSetIndex(sets_.size());
    for (std::size_t i = 0; i < sets_.size(); ++i)
        lessonOfSetIndex[i] = lessonOfSet(sets_[i]);
    for (const int i : order) {
        const Sitting& s = sittings_[std::size_t(i)];
        // Only Course sittings have a lesson. std::map keeps the lessons ascending, so
        // figures.lessons comes out by lesson.
        const int lesson = s.kind == SittingKind::Course ? lessonOfSetIndex[std::size_t(s.set)] : 0;
        if (lesson <= 0)
            continue;
        LessonBest& best = lessons[lesson];
        best.lesson = lesson;
        ++best.sittings;
        best.best = std::max(best.best, accuracyOf(s.correct, s.items, s.extra));
        figures.currentLesson = lesson;  // the newest course sitting's, as the order is by time
    }
    for (const auto& [lesson, best] : lessons)
        figures.lessons.push_back(best);
    return figures;
}

HistoryFigures computeFigures(const std::vector<HistoryRow>& rows, const HistoryFilter& filter)
{
    FigureTally tally(filter);
    // Also keeps the -1 of a filtered sitting, so its later rows are found and dropped instead of
    // adding the sitting again. One sitting's rows need not be adjacent.
    std::map<qint64, int> index;
    for (const HistoryRow& row : rows) {
        auto found = index.find(row.sittingId);
        if (found == index.end())
            found = index.emplace(row.sittingId, tally.addSitting(row.sittingId, row.sitting.kind,
                                                                   row.sitting.startMs, row.sitting.set))
                        .first;
        tally.addAnswer(found->second, row.item.sent, row.item.received, row.item.verdict, row.item.answerMs);
    }
    return tally.finish();
}

QString weakestCharacters(const HistoryFigures& figures, int count, int minimumSent)
{
    QString out;
    // characters is weakest first, so the first characters that qualify are the weakest. One sent
    // fewer than minimumSent times is skipped, even where it sorts ahead.
    for (const CharFigure& f : figures.characters) {
        if (out.size() >= count)
            break;
        if (f.sent >= minimumSent && f.accuracy() < 0.9)
            out += f.ch;
    }
    return out;
}

}  // namespace ditmora::stats
