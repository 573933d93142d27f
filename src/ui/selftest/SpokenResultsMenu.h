#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace ditmora::course {
class CourseEvents;
}

namespace ditmora::selftest {

class SpokenResults;

// The spoken results' options as two checkable entries at the end of the
// Practice menu, always in step with the options themselves ("Speak the score
// too" only while the results are spoken). It also has the result of each
// judged course session said.
class SpokenResultsMenu : public QObject {
    Q_OBJECT
public:
    // Without a menu (a window without a Practice menu) the entries are made
    // but shown nowhere.
    SpokenResultsMenu(SpokenResults& results, QMenu* menu, course::CourseEvents* course, QObject* parent);

    QAction* verdictAction() const { return verdictAction_; }
    QAction* scoreAction() const { return scoreAction_; }

private:
    void showOptions();

    SpokenResults& results_;
    QAction* verdictAction_ = nullptr;
    QAction* scoreAction_ = nullptr;
};

}  // namespace ditmora::selftest
