#include "stats/HistoryFigures.h"

#include "morse/MorseTable.h"

#include <algorithm>
#include <array>
#include <map>

namespace ditmora::stats {

namespace {

bool inTable(QChar c)
{
    return c.unicode() < 128 && morse::hasCode(c.unicode());
}

}  // namespace

std::vector<CharOutcome> characterOutcomes(const JudgedItem& item)
{
    std::vector<CharOutcome> out;
    const QString sent = item.sent.toUpper();
    const QString typed = item.received.toUpper();
    const bool whole = item.verdict == Verdict::Correct;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QChar c = sent[i];
        if (!inTable(c))
            continue;
        CharOutcome o;
        o.ch = c;
        if (item.verdict != Verdict::Timeout && i < typed.size())
            o.typed = typed[i];
        o.hit = whole || o.typed == c;
        out.push_back(o);
    }
    return out;
}

int medianOf(std::vector<int>& values)
{
    if (values.empty())
        return -1;
    const auto middle = values.begin() + std::ptrdiff_t((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

HistoryFigures computeFigures(const std::vector<HistoryRow>& rows, const HistoryFilter& filter)
{
    HistoryFigures figures;
    std::array<CharFigure, 128> chars{};
    std::array<std::vector<int>, 128> times;
    std::map<std::pair<ushort, ushort>, int> pairs;
    struct SittingSum {
        SittingPoint point;
        int correct = 0;
        std::vector<int> times;
    };
    std::map<qint64, SittingSum> sittings;

    for (const HistoryRow& row : rows) {
        if (filter.kind && row.sitting.kind != *filter.kind)
            continue;
        if (filter.sinceMs > 0 && row.sitting.startMs < filter.sinceMs)
            continue;
        const JudgedItem& item = row.item;
        ++figures.items;
        const bool correct = item.verdict == Verdict::Correct;
        // A course copy is typed while the sound goes on, and a keyed text is
        // judged as a whole: their answers have no time of their own and must
        // not pull the medians towards zero.
        const bool timed = row.sitting.kind != SittingKind::Course && row.sitting.kind != SittingKind::Sending &&
                           // A drill answer typed before the sound ended is kept
                           // with a time of 0: it has no reaction time.
                           !(row.sitting.kind == SittingKind::Drill && item.answerMs <= 0);
        SittingSum& s = sittings[row.sittingId];
        s.point.sittingId = row.sittingId;
        s.point.startMs = row.sitting.startMs;
        s.point.kind = row.sitting.kind;
        ++s.point.items;
        if (correct) {
            ++s.correct;
            if (timed)
                s.times.push_back(item.answerMs);
        }
        const std::vector<CharOutcome> outcomes = characterOutcomes(item);
        // Time per character, so a five-letter word is not five times slower.
        const int perChar = outcomes.empty() ? 0 : item.answerMs / int(outcomes.size());
        for (const CharOutcome& o : outcomes) {
            CharFigure& f = chars[o.ch.unicode()];
            f.ch = o.ch;
            ++f.sent;
            if (o.hit) {
                ++f.correct;
                if (correct && timed)
                    times[o.ch.unicode()].push_back(perChar);
            } else if (!o.typed.isNull() && item.verdict == Verdict::Wrong) {
                ++pairs[{o.ch.unicode(), o.typed.unicode()}];
            }
        }
    }

    for (std::size_t c = 0; c < chars.size(); ++c) {
        if (chars[c].sent == 0)
            continue;
        chars[c].medianMs = medianOf(times[c]);
        figures.characters.push_back(chars[c]);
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

    for (const auto& [key, count] : pairs)
        figures.confusions.push_back({QChar(key.first), QChar(key.second), count});
    std::stable_sort(figures.confusions.begin(), figures.confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });

    for (auto& [id, s] : sittings) {
        s.point.accuracy = double(s.correct) / s.point.items;
        s.point.medianMs = medianOf(s.times);
        figures.progress.push_back(s.point);
    }
    std::stable_sort(figures.progress.begin(), figures.progress.end(),
                     [](const SittingPoint& a, const SittingPoint& b) { return a.startMs < b.startMs; });
    return figures;
}

}  // namespace ditmora::stats
