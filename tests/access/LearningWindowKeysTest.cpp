// The keys of the learning windows pressed as a user presses them: every Alt
// key a caption shows reaches its control, the course's documented Alt+N and
// Alt+K work, and closing the main window closes every learning window with it.
#include "access/PracticeFixture.h"
#include "course/SessionPlayer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using namespace ditmora;

// The letter after '&' in a caption ("S&top" -> Key_T), or 0.
int mnemonicKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return QKeySequence(caption.mid(i + 1, 1).toUpper())[0].key();
        ++i;
    }
    return 0;
}

class LearningWindowKeysTest : public test::PracticeFixture {
protected:
    bool activate(QWidget* window)
    {
        window->show();
        window->raise();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // As the platform hands a key over: to the window, through the shortcuts.
    void altKey(QWidget* window, int key)
    {
        QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::AltModifier);
    }

    // Every Alt key shown in a caption of the window, pressed: a button is
    // pressed (its click held back, so that no dialog opens), a label's buddy
    // takes the focus.
    void expectEveryAltKeyWorks(QWidget* window, const std::string& what)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(activate(window));
        // A user's first key comes a moment after the page shows: what the page
        // change set going (layout, the charts' first paint) is done by then.
        QTest::qWait(300);
        int tried = 0;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const int key = mnemonicKey(button->text());
            if (!key || !button->isVisibleTo(window) || !button->isEnabled())
                continue;
            ++tried;
            const bool checked = button->isChecked();
            {
                const QSignalBlocker blocked(button);
                altKey(window, key);
                EXPECT_TRUE(button->isDown() || button->isChecked() != checked)
                    << button->text().toStdString() << " did not answer its Alt key";
                // The click comes from a timer: it is let through while blocked.
                EXPECT_TRUE(test::waitUntil([&] { return !button->isDown(); }, 2000));
            }
            if (button->isChecked() != checked) {
                const QSignalBlocker blocked(button);
                button->setChecked(checked);
            }
        }
        for (QLabel* label : window->findChildren<QLabel*>()) {
            QWidget* buddy = label->buddy();
            const int key = mnemonicKey(label->text());
            if (!key || !buddy || !buddy->isVisibleTo(window) || !buddy->isEnabled() || !label->isVisibleTo(window))
                continue;
            ++tried;
            // The focus starts elsewhere.
            for (QWidget* other : window->findChildren<QWidget*>())
                if (other != buddy && !buddy->isAncestorOf(other) && (other->focusPolicy() & Qt::TabFocus) &&
                    other->isEnabled() && other->isVisibleTo(window)) {
                    other->setFocus();
                    break;
                }
            altKey(window, key);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && (focus == buddy || buddy->isAncestorOf(focus)))
                << label->text().toStdString() << " did not move the focus to its field";
        }
        EXPECT_GT(tried, 0) << "no Alt key found";
    }
};

TEST_F(LearningWindowKeysTest, EveryAltKeyOfTheLearningWindowsReachesItsControl)
{
    expectEveryAltKeyWorks(openCourse(), "course");
    openCourse()->close();
    stats::DrillWindow* drill = openDrill();
    expectEveryAltKeyWorks(drill, "drill");
    drill->close();
    keying::SendingWindow* sending = openSending();
    expectEveryAltKeyWorks(sending, "sending");
    sending->close();
    stats::StatsWindow* statistics = openStatistics();
    for (int page = 0; page < statistics->TabsStats->count(); ++page) {
        statistics->TabsStats->setCurrentIndex(page);
        expectEveryAltKeyWorks(statistics, "statistics page " + statistics->TabsStats->tabText(page).toStdString());
    }
}

TEST_F(LearningWindowKeysTest, AltNTakesTheNextLessonAndAltKJudgesAFinishedCopy)
{
    course::CourseWindow* course = openCourse();
    ASSERT_TRUE(activate(course));
    course->judgeAndShow("KMU KMU", "KMU KMU", true);
    ASSERT_TRUE(course->BtnNextLesson->isVisible());
    const int lesson = course->SpinLesson->value();
    course->EditCopy->setFocus();
    altKey(course, Qt::Key_N);
    EXPECT_TRUE(test::waitUntil([&] { return course->SpinLesson->value() == lesson + 1; }, 3000))
        << "Alt+N did not take the next lesson";
    // The caption changes with every offer; the key stays.
    course->judgeAndShow("KMUR", "KMUR", true);
    ASSERT_TRUE(course->BtnNextLesson->isVisible());
    altKey(course, Qt::Key_N);
    EXPECT_TRUE(test::waitUntil([&] { return course->SpinLesson->value() == lesson + 2; }, 3000));

    // Alt+K judges the copy once the sound has ended.
    course->setSessionSeconds(0.5);
    course->startSession();
    ASSERT_TRUE(test::waitUntil([&] { return course->finishingCopy(); }, 20000));
    const auto judgedBefore = course->lastResult()->ended;
    altKey(course, Qt::Key_K);
    EXPECT_TRUE(test::waitUntil([&] { return !course->finishingCopy(); }, 3000)) << "Alt+K did not judge";
    ASSERT_TRUE(course->lastResult().has_value());
    EXPECT_NE(course->lastResult()->ended, judgedBefore);
}

TEST_F(LearningWindowKeysTest, ClosingTheMainWindowClosesEveryLearningWindowAndStopsTheirWork)
{
    course::CourseWindow* course = openCourse();
    stats::DrillWindow* drill = openDrill();
    keying::SendingWindow* sending = openSending();
    stats::StatsWindow* statistics = openStatistics();
    course->SpinLesson->setValue(3);
    course->startSession();
    ASSERT_TRUE(course->player().playing());
    drill->start();
    ASSERT_TRUE(drill->running());

    form->close();
    for (QWidget* w : std::initializer_list<QWidget*>{course, drill, sending, statistics})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString() << " stayed open";
    EXPECT_FALSE(course->player().playing()) << "the course session went on";
    EXPECT_TRUE(course->lastResult().has_value()) << "the session was not judged";
    EXPECT_FALSE(drill->running()) << "the drill went on";
    // What the course keeps is in the settings file.
    settings::IniFile ini;
    ini.load(app::settingsPath(app::ProgramFolder()));
    EXPECT_EQ(ini.value("KochCourse", "Lesson"), "3");
    // A course window left behind would not start a session on its own either:
    // it is closed, and nothing plays.
    QTest::qWait(200);
    EXPECT_FALSE(engine.tone().busy());
}

}  // namespace
