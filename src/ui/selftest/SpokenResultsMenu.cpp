/*
 * Builds two checkable actions for the spoken-results options and keeps them in step with
 * SpokenResults: toggling an action sets its option, and every optionsChanged rewrites both checks
 * and whether the score action is enabled.
 */
#include "ui/selftest/SpokenResultsMenu.h"

#include "course/CourseEvents.h"
#include "selftest/SpokenResults.h"

#include <QAction>
#include <QMenu>

namespace ditmora::selftest {

SpokenResultsMenu::SpokenResultsMenu(SpokenResults& results, QMenu* menu, course::CourseEvents* course,
                                     QObject* parent)
    : QObject(parent), results_(results)
{
    verdictAction_ = new QAction(tr("Speak &results"), this);
    verdictAction_->setObjectName("ActSpeakResults");
    verdictAction_->setCheckable(true);
    verdictAction_->setToolTip(
        tr("After each answer of a self test, say whether it was right; after a course session or a drill, its result"));
    scoreAction_ = new QAction(tr("Speak the s&core too"), this);
    scoreAction_->setObjectName("ActSpeakScore");
    scoreAction_->setCheckable(true);
    scoreAction_->setToolTip(tr("After each spoken result, say the score (F3 says it at any time)"));
    // Runs before the toggled signals are connected, so setting the first checks sends nothing
    // back to the results.
    showOptions();
    if (menu) {
        menu->addSeparator();
        menu->addAction(verdictAction_);
        menu->addAction(scoreAction_);
    }
    if (course)
        connect(course, &course::CourseEvents::sessionJudged, &results, &SpokenResults::speakCourseResult);
    connect(verdictAction_, &QAction::toggled, &results, &SpokenResults::setSpeaksVerdict);
    connect(scoreAction_, &QAction::toggled, &results, &SpokenResults::setSpeaksScore);
    connect(&results, &SpokenResults::optionsChanged, this, &SpokenResultsMenu::showOptions);
}

void SpokenResultsMenu::showOptions()
{
    verdictAction_->setChecked(results_.speaksVerdict());
    // Shows the score choice as kept, even while the action is disabled because the results are
    // not spoken.
    scoreAction_->setChecked(results_.scoreChosen());
    scoreAction_->setEnabled(results_.speaksVerdict());
}

}  // namespace ditmora::selftest
