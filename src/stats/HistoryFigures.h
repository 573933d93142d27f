#pragma once

#include "stats/HistoryFiguresAccuracy.h"
#include "stats/HistoryTypes.h"

#include <QChar>
#include <QHash>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace ditmora::stats {

// A character of the Morse table (upper case): the only ones the figures count.
bool isMorseCharacter(QChar c);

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
std::vector<CharOutcome> characterOutcomes(QStringView sent, QStringView received, Verdict verdict);

struct CharFigure {
    QChar ch;
    int sent = 0;
    int correct = 0;
    int medianMs = -1;  // of correct answers, per character; -1 when none
    double accuracy() const { return sent > 0 ? double(correct) / sent : 0.0; }
};

// "5 → H: 7 times": a character sent and the Morse character typed for it.
struct Confusion {
    QChar sent;
    QChar typed;
    int count = 0;
};

// One point of the progress chart: a sitting, or, in a long history, the
// sittings of one stretch of time (a day, a week, ...) taken together, so the
// chart stays light however many sittings there are.
struct SittingPoint {
    qint64 sittingId = 0;   // the sitting's; 0 for a point of several
    qint64 startMs = 0;     // the first sitting's start
    qint64 lastStartMs = 0; // the last sitting's start (the same for one sitting)
    SittingKind kind = SittingKind::SelfTest;  // the first sitting's
    int sittings = 1;
    int items = 0;          // answers to what was sent
    int extra = 0;          // characters typed that match nothing sent
    int correct = 0;
    double accuracy = 0.0;  // accuracyOf(correct, items, extra)
    int medianMs = -1;      // of the correct timed answers; -1 when none
};

// A sitting as the list of sittings shows it (to pick one to remove).
struct SittingSummary {
    qint64 sittingId = 0;  // the file's
    qint64 startMs = 0;
    SittingKind kind = SittingKind::SelfTest;
    QString set;
    int items = 0;
    int extra = 0;
    int correct = 0;
    double accuracy = 0.0;
};

// The best accuracy reached in one lesson of the course.
struct LessonBest {
    int lesson = 0;
    int sittings = 0;
    double best = 0.0;
};

struct HistoryFilter {
    std::optional<SittingKind> kind;  // empty: every kind
    qint64 sinceMs = 0;               // sittings started from then on; 0: all
};

struct HistoryFigures {
    int items = 0;      // answers to what was sent
    int sittings = 0;   // sittings with at least one answer
    std::vector<CharFigure> characters;   // weakest first
    std::vector<Confusion> confusions;    // most frequent first
    std::vector<SittingPoint> progress;   // oldest first, at most kMaxProgressPoints
    qint64 progressStepMs = 0;            // the stretch one point stands for; 0: one sitting each
    std::vector<SittingSummary> recent;   // newest first, at most kRecentSittings
    std::vector<LessonBest> lessons;      // by lesson
    int currentLesson = 0;                // the lesson of the newest course sitting; 0 without one
};

inline constexpr int kMaxProgressPoints = 240;
inline constexpr int kRecentSittings = 200;

// The course's sittings are kept under the set "Koch lesson N": N, or 0.
int lessonOfSet(const QString& set);

// Adds up answers into figures, one at a time, without keeping them: the same
// arithmetic for a history in memory and one read straight from the file.
class FigureTally {
public:
    explicit FigureTally(const HistoryFilter& filter);

    // A sitting, before its answers: its index for addAnswer, or -1 when the
    // filter leaves it out (its answers are then not added).
    int addSitting(qint64 sittingId, SittingKind kind, qint64 startMs, const QString& set);
    void addAnswer(int sitting, QStringView sent, QStringView received, Verdict verdict, int answerMs,
                   int count = 1);
    HistoryFigures finish();

private:
    struct Sitting {
        qint64 id = 0;
        qint64 startMs = 0;
        SittingKind kind = SittingKind::SelfTest;
        int set = 0;  // index into sets_
        int items = 0;
        int extra = 0;
        int correct = 0;
    };
    void addPoints(HistoryFigures& figures, std::vector<int>& order);

    HistoryFilter filter_;
    std::vector<Sitting> sittings_;
    std::vector<QString> sets_;
    QHash<QString, int> setIndex_;
    std::array<CharFigure, 128> chars_{};
    std::array<std::vector<int>, 128> charTimes_;
    std::vector<std::pair<int, int>> sittingTimes_;  // (sitting, ms) of correct timed answers
    QHash<quint32, int> pairs_;  // sent << 16 | typed
    int items_ = 0;
};

// Weakest first: lowest accuracy, then the more often sent, then the slower,
// then the character's code, so the order is the same on every run.
HistoryFigures computeFigures(const std::vector<HistoryRow>& rows, const HistoryFilter& filter);

// The characters worth a drill: the weakest (below 90 %, with at least
// `minimumSent` answers), at most `count`, weakest first.
QString weakestCharacters(const HistoryFigures& figures, int count = 6, int minimumSent = 5);

// The median of the values (the lower of the two middle ones for an even
// count); -1 for none. Reorders the values.
int medianOf(std::vector<int>& values);

}  // namespace ditmora::stats
