#pragma once

#include "selftest/AnswerRules.h"

#include <QObject>
#include <QString>

namespace ditmora::audio {
class AudioEngine;
}

namespace ditmora::course {
struct CourseResult;
}

namespace ditmora::selftest {

struct ScoreCount;

// What the spoken results read and call in the window that hosts them.
class SpokenResultsHost {
public:
    // The sound the sentences are placed after.
    virtual audio::AudioEngine& audio() = 0;
    // Says a text; returns once it has been heard.
    virtual void speakText(const QString& text) = 0;
    // The self test's score as it stands.
    virtual const ScoreCount& testScoreCount() = 0;

protected:
    ~SpokenResultsHost() = default;
};

// Spoken results, for practising without looking at the screen: after each
// answer of a self test the speech engine says the verdict and, if asked for,
// the score; after a Koch course session and a character drill it says their
// result. Both options are off until chosen and kept in the settings file (the
// window offers them in its Practice menu). The score can also be asked for at
// any time (F3).
class SpokenResults : public QObject {
    Q_OBJECT
public:
    // Silence between the last sound of a session or a drill and its result.
    static constexpr int kResultPauseMs = 1000;

    // Reads the options from the settings file. Without a parent the caller owns it.
    explicit SpokenResults(SpokenResultsHost& host, QObject* parent = nullptr);

    bool speaksVerdict() const;
    // Only while the verdict is spoken too.
    bool speaksScore() const;
    // The score's option as chosen, kept while the verdict is not spoken.
    bool scoreChosen() const { return score_; }
    // Each change is kept in the settings file at once.
    void setSpeaksVerdict(bool on);
    void setSpeaksScore(bool on);

    // Says the verdict on `item` (and the score, when that option is on); returns
    // once it has been heard. Nothing is said when the option is off or no
    // speech engine runs here.
    void speakVerdict(Verdict verdict, const QString& item);
    // Says the score now, whatever the options.
    void SayScore();
    // Say the result of a course session or a drill once it has ended, when the
    // option is on. The window that ended is left first: the sentence is said
    // from the event loop.
    void speakCourseResult(const ditmora::course::CourseResult& result);
    void speakDrillResult(int correct, int answers, int meanReactionMs);

signals:
    // An option was switched on or off.
    void optionsChanged();

private:
    void speakLater(const QString& sentence);
    void load();
    void save() const;
    QString scoreSentence() const;

    SpokenResultsHost& host_;
    bool verdict_ = false;
    // As chosen; spoken only while the verdict is.
    bool score_ = false;
};

}  // namespace ditmora::selftest
