#pragma once

#include "selftest/AnswerRules.h"

#include <QObject>
#include <QString>

class QAction;

namespace ditmora::course {
struct CourseResult;
}

namespace ditmora::selftest {

class SelfTestControls;

// Spoken results, for practising without looking at the screen: after each
// answer of a self test the speech engine says the verdict and, if asked for,
// the score; after a Koch course session and a character drill it says their
// result. Both are options of the Practice menu, off until chosen, and kept in
// the settings file. The score can also be asked for at any time (F3).
class SpokenResults : public QObject {
    Q_OBJECT
public:
    // Silence between the last sound of a session or a drill and its result.
    static constexpr int kResultPauseMs = 1000;

    // Without a parent the caller owns it.
    explicit SpokenResults(SelfTestControls& controls, QObject* parent = nullptr);

    bool speaksVerdict() const;
    bool speaksScore() const;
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

    QAction* verdictAction() const { return verdictAction_; }
    QAction* scoreAction() const { return scoreAction_; }

private:
    void speakLater(const QString& sentence);
    void load();
    void save() const;
    QString scoreSentence() const;

    SelfTestControls& controls_;
    QAction* verdictAction_ = nullptr;
    QAction* scoreAction_ = nullptr;
};

}  // namespace ditmora::selftest
