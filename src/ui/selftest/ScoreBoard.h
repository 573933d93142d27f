#pragma once

#include "selftest/ScoreRules.h"

#include <QObject>
#include <QString>

namespace ditmora::selftest {

class SelfTestControls;

// The score of a test and its results list: the counters, the score panel and
// caption, one coloured row per judged attempt, the Reset button and the "Show
// results" box.
class ScoreBoard : public QObject, public ScoreCount {
    Q_OBJECT
public:
    ScoreBoard(SelfTestControls& controls, QObject* parent);

    void BtnResetScoreClick();
    void ChkShowResultsClick();

    // Rewrites the panel and the caption from the counters.
    void refreshScore();
    // Appends a row and makes it current, so the list shows it.
    void addResultRow(int attempt, const QString& sent, const QString& received);
    // Rows in the list, the header not counted.
    int resultRows() const;

private:
    void layOutResults();

    SelfTestControls& controls_;
};

}  // namespace ditmora::selftest
