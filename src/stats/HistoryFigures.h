#pragma once

#include "stats/HistoryTypes.h"

#include <QChar>
#include <optional>
#include <utility>
#include <vector>

namespace ditmora::stats {

// How each character of a judged item fared. A one-character item is judged as
// a whole. In a longer item each position is compared with what was typed at
// the same position; positions not typed count as missed, and on a timeout
// every character was missed. Only characters of the Morse table count.
struct CharOutcome {
    QChar ch;
    bool hit = false;
    QChar typed;  // what was typed in its place; null when nothing was
};
std::vector<CharOutcome> characterOutcomes(const JudgedItem& item);

struct CharFigure {
    QChar ch;
    int sent = 0;
    int correct = 0;
    int medianMs = -1;  // of correct answers, per character; -1 when none
    double accuracy() const { return sent > 0 ? double(correct) / sent : 0.0; }
};

// "5 → H: 7 times": a character sent and what was typed for it.
struct Confusion {
    QChar sent;
    QChar typed;
    int count = 0;
};

// One sitting on the progress chart.
struct SittingPoint {
    qint64 sittingId = 0;
    qint64 startMs = 0;
    SittingKind kind = SittingKind::SelfTest;
    int items = 0;
    double accuracy = 0.0;  // correct items / items
    int medianMs = -1;      // of the correct items; -1 when none
};

struct HistoryFilter {
    std::optional<SittingKind> kind;  // empty: every kind
    qint64 sinceMs = 0;               // sittings started from then on; 0: all
};

struct HistoryFigures {
    int items = 0;
    std::vector<CharFigure> characters;   // weakest first
    std::vector<Confusion> confusions;    // most frequent first
    std::vector<SittingPoint> progress;   // oldest first
};

// Weakest first: lowest accuracy, then the more often sent, then the slower,
// then the character's code, so the order is the same on every run.
HistoryFigures computeFigures(const std::vector<HistoryRow>& rows, const HistoryFilter& filter);

// The median of the values (the lower of the two middle ones for an even
// count); -1 for none. Reorders the values.
int medianOf(std::vector<int>& values);

}  // namespace ditmora::stats
