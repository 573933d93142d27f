// A Koch course session as a keyboard user runs it: the Practice menu by its
// key, the course by its letter, Start and Stop by their Alt keys, the copy typed
// into the field that has the focus, and the result reached with Tab; Escape
// stops a session or a drill.
#include "access/PracticeFixture.h"
#include "course/SessionPlayer.h"

#include <QAccessible>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

using namespace ditmora;

class CourseByKeyboardTest : public test::PracticeFixture {
protected:
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the keyboard focus was lost";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
};

TEST_F(CourseByKeyboardTest, WholeSessionByKeysAlone)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->SpinEditSpeed->setFocus();

    // Alt+P opens the Practice menu, K its "Koch course..." entry.
    press(Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(test::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000))
        << "Alt+P did not open the Practice menu";
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_K);
    course::CourseWindow* course = form->practiceMenu->course()->window();
    ASSERT_NE(course, nullptr) << "K did not open the course";
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == course; }, 5000));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), course);

    // Alt+S starts (a key "clicks" the button as the mouse does, a moment later);
    // the copy field takes the typing at once.
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(test::waitUntil([&] { return course->player().playing(); }, 5000)) << "Alt+S did not start";
    EXPECT_EQ(QApplication::focusWidget(), course->EditCopy);

    // The learner copies what was heard, group by group, then stops with Alt+T.
    ASSERT_TRUE(test::waitUntil([&] { return course->player().heardGroups().size() >= 8; }, 30000));
    const QString heard = QString::fromStdString(course->player().heardGroups());
    QTest::keyClicks(QApplication::focusWidget(), heard.toLower());
    press(Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(test::waitUntil([&] { return !course->player().playing(); }, 5000)) << "Alt+T did not stop";
    ASSERT_TRUE(course->lastResult().has_value());
    EXPECT_EQ(course->EditCopy->toPlainText(), heard.toLower());
    // What was heard between the last key and Alt+T counts as missed; what was
    // typed is all right.
    const course::Judgement& j = course->lastResult()->judgement;
    EXPECT_GE(j.copied, std::size_t(heard.count(QRegularExpression("\\S"))));
    EXPECT_EQ(j.extra, 0u);

    // Focus stays in the window; Tab reaches the judged text, whose value is the
    // sent groups over the copy, and the accuracy is read with its figure.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), course);
    course->EditCopy->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), course->TextResult);
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(course->TextResult);
    ASSERT_NE(result, nullptr);
    const QString read = result->textInterface()
        ? result->textInterface()->text(0, result->textInterface()->characterCount())
        : result->text(QAccessible::Value);
    EXPECT_TRUE(read.contains(heard.left(3))) << read.toStdString();
    const QString accuracy = QAccessible::queryAccessibleInterface(course->LabelAccuracy)->text(QAccessible::Name);
    EXPECT_TRUE(accuracy.startsWith("Accuracy of the copy: ") && accuracy.contains('%')) << accuracy.toStdString();

    // Closed, the course hands the keyboard back to the main window.
    course->close();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_NE(QApplication::focusWidget(), nullptr);
}

TEST_F(CourseByKeyboardTest, EscapeStopsACourseSessionAndADrill)
{
    course::CourseWindow* course = openCourse();
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == course; }, 5000));
    course->startSession();
    ASSERT_TRUE(course->player().playing());
    press(Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return !course->player().playing(); }, 5000)) << "Escape did not stop";
    EXPECT_TRUE(course->lastResult().has_value()) << "the copy was not judged";
    EXPECT_EQ(QApplication::focusWidget(), course->EditCopy);
    course->close();

    stats::DrillWindow* drill = openDrill();
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == drill; }, 5000));
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(test::waitUntil([&] { return drill->running(); }, 5000)) << "Alt+S did not start the drill";
    EXPECT_EQ(QApplication::focusWidget(), drill->LabelDrillShow);
    press(Qt::Key_Escape);
    EXPECT_FALSE(drill->running()) << "Escape did not stop";
    EXPECT_EQ(drill->BtnDrillStart->text(), "&Start");
}

}  // namespace
