// The learning windows (course, timing, statistics, drill, export) as a screen
// reader and a keyboard user find them: every control and result named, a Tab
// chain that reaches every control and nothing hidden, results read with what
// they show and announced when they change, and no two keys alike in a window.
#include "access/PracticeFixture.h"
#include "practice/TimingDialog.h"
#include "support/AccessibleCheck.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>

#include <map>

namespace {

using namespace ditmora;

// Gives what a screen reader receives as the widget's name, or an empty string when no accessible
// interface exists for it.
QString nameOf(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The letter after '&' in a caption ("S&top" -> 'T'), or 0.
QChar mnemonicOf(const QString& caption)
{
    // "S&top" gives 'T' at i = 1. In "A && &Quit" the doubled ampersand is a literal one, so i
    // steps past both and "&Q" gives 'Q'. A final '&' has no letter after it and is never read,
    // since the loop stops one short of the end; no mnemonic gives a null QChar.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Alt+letter keys that two controls of one window share: the second is then
// reached only by pressing the key again, which a user does not expect.
QStringList clashingMnemonics(QWidget* window)
{
    // Ordered by key, so the list of clashes comes out in alphabetical order.
    std::map<QChar, QStringList> owners;
    auto add = [&](const QString& caption, const QString& who) {
        // A caption without a mnemonic adds nothing.
        if (const QChar key = mnemonicOf(caption); !key.isNull())
            owners[key] << who;
    };
    // A button is listed by its object name, or by its caption when it has none; a label counts
    // only when it has a buddy, and a group box only when it can be checked.
    for (auto* button : window->findChildren<QAbstractButton*>())
        add(button->text(), button->objectName().isEmpty() ? button->text() : button->objectName());
    for (auto* label : window->findChildren<QLabel*>())
        if (label->buddy())
            add(label->text(), label->text());
    for (auto* box : window->findChildren<QGroupBox*>())
        if (box->isCheckable())
            add(box->title(), box->title());
    QStringList clashes;
    // Each key with two or more owners becomes one line: buttons named A and B that both show
    // "&S..." give "Alt+S: A, B".
    for (const auto& [key, who] : owners)
        if (who.size() > 1)
            clashes << QStringLiteral("Alt+%1: %2").arg(key, who.join(QStringLiteral(", ")));
    return clashes;
}

// The same count over one menu's actions; the line has no "Alt+" before the letter, as the letter
// alone chooses an entry in an open menu.
QStringList clashingMenuMnemonics(QMenu* menu)
{
    std::map<QChar, QStringList> owners;
    for (QAction* action : menu->actions())
        if (const QChar key = mnemonicOf(action->text()); !key.isNull())
            owners[key] << action->text();
    QStringList clashes;
    for (const auto& [key, who] : owners)
        if (who.size() > 1)
            clashes << QStringLiteral("%1: %2").arg(key, who.join(QStringLiteral(", ")));
    return clashes;
}

// The fixture's settings and the windows it opens are used as they are.
class LearningWindowsTest : public test::PracticeFixture {};

TEST_F(LearningWindowsTest, CourseWindowBeforeAndAfterASessionIsNamedAndReachable)
{
    course::CourseWindow* course = openCourse();
    {
        SCOPED_TRACE("before a session");
        test::expectAccessible(course);
    }
    {
        SCOPED_TRACE("a perfect copy offers the next lesson");
        // The check runs again once the next-lesson button shows, so the button made visible by a
        // perfect copy is checked too.
        course->judgeAndShow("KMKM MKK", "KMKM MKK", true);
        ASSERT_TRUE(course->BtnNextLesson->isVisible());
        test::expectAccessible(course);
    }
    SCOPED_TRACE("results read with what they show");
    // The accuracy label's name must be the prefix followed by exactly the text on show, so the
    // figure is read with what it measures.
    EXPECT_EQ(nameOf(course->LabelAccuracy), "Accuracy of the copy: " + course->LabelAccuracy->text());
    // Lesson 2 comes from the fixture's settings; the total after "of" is not fixed here.
    EXPECT_TRUE(nameOf(course->LabelLessonCharacters).startsWith("Characters of the lesson: 2 of "))
        << nameOf(course->LabelLessonCharacters).toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(course->LabelAccuracy)->role(), QAccessible::StaticText);
}

TEST_F(LearningWindowsTest, TimingStatisticsDrillAndExportWindowsAreNamedAndReachable)
{
    {
        SCOPED_TRACE("timing dialog");
        // Made on the stack with the main window as parent, and gone at the end of the block; it
        // is the one window here also checked for shared keys.
        course::TimingDialog dialog(morse::StandardChoice{}, form.get());
        dialog.show();
        test::expectAccessible(&dialog);
        EXPECT_TRUE(clashingMnemonics(&dialog).isEmpty()) << clashingMnemonics(&dialog).join('\n').toStdString();
    }
    {
        stats::StatsWindow* stats = openStatistics();
        for (int page = 0; page < stats->TabsStats->count(); ++page) {
            SCOPED_TRACE("statistics page " + stats->TabsStats->tabText(page).toStdString());
            // Each page is made current before the check, so the controls of that page are the
            // ones on show.
            stats->TabsStats->setCurrentIndex(page);
            test::expectAccessible(stats);
        }
        stats->close();
    }
    {
        stats::DrillWindow* drill = openDrill();
        {
            SCOPED_TRACE("drill, idle");
            test::expectAccessible(drill);
        }
        {
            SCOPED_TRACE("drill, running");
            // The running state is checked between start and stop, when the display has a name
            // beginning with "Drill display".
            drill->start();
            test::expectAccessible(drill);
            EXPECT_TRUE(nameOf(drill->LabelDrillShow).startsWith("Drill display"));
            drill->stop();
        }
        drill->close();
    }
    {
        SCOPED_TRACE("export window");
        ui::ExportAudioWindow* exporter = form->practiceMenu->exportWindow();
        exporter->show();
        test::expectAccessible(exporter);
        // The status is set by hand; its name must follow the new text, behind the prefix.
        exporter->LabelExportStatus->setText("Cancelled; no file was written.");
        EXPECT_EQ(nameOf(exporter->LabelExportStatus), "Export status: Cancelled; no file was written.");
        exporter->close();
    }
}

TEST_F(LearningWindowsTest, NoTwoControlsOrMenuEntriesShareAKey)
{
    struct Case {
        const char* what;
        QWidget* window;
    };
    // All five windows are open at the same time; a failure lists the shared keys window by
    // window.
    const Case cases[] = {
        {"course", openCourse()},
        {"statistics", openStatistics()},
        {"drill", openDrill()},
        {"sending", openSending()},
        {"export", form->practiceMenu->exportWindow()},
    };
    for (const Case& c : cases) {
        const QStringList clashes = clashingMnemonics(c.window);
        EXPECT_TRUE(clashes.isEmpty()) << c.what << ":\n  " << clashes.join("\n  ").toStdString();
    }
    const QStringList menuClashes = clashingMenuMnemonics(form->practiceMenu->menu());
    EXPECT_TRUE(menuClashes.isEmpty()) << "Practice menu:\n  " << menuClashes.join("\n  ").toStdString();
}

// Offscreen has no accessibility bridge to hand events to; tests/atspi runs this
// on X with the bus.
TEST_F(LearningWindowsTest, ResultsOfTheLearningWindowsAreAnnounced)
{
    // Created before anything changes, so the log records the events the steps below cause.
    test::AccessibleEventLog log;
    if (!log.active())
        GTEST_SKIP() << "no accessibility bridge on this platform";
    course::CourseWindow* course = openCourse();
    course->judgeAndShow("KMKM MKK", "KMKX MK", true);
    stats::DrillWindow* drill = openDrill();
    drill->LabelDrillScore->setText("3 of 4 right");
    drill->LabelDrillResult->setText("Not K - listen again");
    ui::ExportAudioWindow* exporter = form->practiceMenu->exportWindow();
    exporter->show();
    exporter->LabelExportStatus->setText("Exporting to /tmp/a.mp3 ...");
    // The bar shows while a long export runs.
    exporter->ProgressExport->show();
    exporter->ProgressExport->setValue(500);

    // One list of three text events is passed for every label and text area; the bar is given
    // ValueChanged alone.
    const auto text = {QAccessible::NameChanged, QAccessible::TextUpdated, QAccessible::TextInserted};
    struct Case {
        QWidget* area;
        std::initializer_list<QAccessible::Event> events;
    };
    const Case cases[] = {
        {course->LabelAccuracy, text},
        {course->LabelTrouble, text},
        {course->TextResult, text},
        {drill->LabelDrillScore, text},
        {drill->LabelDrillResult, text},
        {exporter->LabelExportStatus, text},
        {exporter->ProgressExport, {QAccessible::ValueChanged}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(log.saw(c.area, c.events)) << c.area->objectName().toStdString();
}

}  // namespace
