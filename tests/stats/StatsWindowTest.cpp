// The statistics window and the drill on a history of their own, driven as a
// user would, and the Practice menu's entries on the main window.
#include "audio/AudioEngine.h"
#include "audio/EngineProbe.h"
#include "audio/EngineTiming.h"
#include "settings/IniFile.h"
#include "practice/DrillWindow.h"
#include "stats/HistoryCsv.h"
#include "stats/HistoryReader.h"
#include "stats/HistoryTestSupport.h"
#include "stats/LearnerHistory.h"
#include "practice/StatsWindow.h"
#include "support/TestSupport.h"
#include "ui/FormMain.h"
#include "practice/PracticeMenu.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QScreen>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ditmora;
using namespace ditmora::stats;

namespace {

// Each test starts with the same seven answers in two sittings, imported into a file of its own,
// and the statistics window shown on them.
class StatsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history file lives in the fixture's temporary folder.
        history = std::make_unique<LearnerHistory>(dir.path() + "/history.sqlite");
        // Sitting 1: 5 heard as H twice and once right, E right, S heard as H.
        std::vector<HistoryRow> rows = test::rowsOf({{"5", "H"}, {"5", "H"}, {"5", "5"}, {"E", "E"}, {"S", "H"}});
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (HistoryRow& r : rows) {
            // Two days back, 2 * 24 * 3600 * 1000 = 172'800'000 ms before now, so these answers
            // stay inside a seven-day period.
            r.sitting.startMs = now - 2 * 24 * 3600 * 1000LL;
            r.sitting.endMs = r.sitting.startMs + 60'000;
        }
        // Sitting 2 is a drill with K right and K heard as R. It keeps test::sitting's fixed start
        // long in the past, so a recent period leaves it out.
        std::vector<HistoryRow> old = test::rowsOf({{"K", "K"}, {"K", "R"}}, 2, test::sitting(SittingKind::Drill));
        rows.insert(rows.end(), old.begin(), old.end());
        QString error;
        // All seven rows go in as one import.
        ASSERT_TRUE(history->store().importRows(rows, &error)) << error.toStdString();
        window = std::make_unique<StatsWindow>(*history);
        window->reload();
        window->show();
        // The figures are read on another thread; the tests start only once they are in.
        ASSERT_TRUE(window->waitForFigures());
    }

    // The figures are read on a thread of their own: a change shows once read.
    void settle() { ASSERT_TRUE(window->waitForFigures()); }

    // An empty cell has no item, and then an empty string is returned.
    QString cell(QTableWidget* t, int row, int column) const
    {
        const QTableWidgetItem* item = t->item(row, column);
        return item ? item->text() : QString();
    }

    QTemporaryDir dir;
    std::unique_ptr<LearnerHistory> history;
    std::unique_ptr<StatsWindow> window;
};

TEST_F(StatsWindowTest, TablesChartsAndFiltersShowTheKnownHistory)
{
    QTableWidget* table = window->TableCharacters;
    // Four characters: 5, E, S and K. The rows come weakest first: S at 0 of 1, then 5 at 1 of 3,
    // shown as 3 answers and 33.3 percent.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(cell(table, 0, 0), "S");  // 0 of 1 right
    EXPECT_EQ(cell(table, 1, 0), "5");  // 1 of 3
    EXPECT_EQ(cell(table, 1, 1), "3");
    EXPECT_EQ(cell(table, 1, 2), "33.3");
    // The pair seen twice leads the confusions.
    EXPECT_EQ(cell(window->TableConfusions, 0, 0), "5 → H");
    EXPECT_EQ(cell(window->TableConfusions, 0, 1), "2");
    EXPECT_EQ(window->ChartCharacters->chart()->series().size(), 1);
    EXPECT_EQ(window->ChartProgress->chart()->series().size(), 2);
    // 5 + 2 answers over the two imported sittings.
    EXPECT_TRUE(window->LabelSummary->text().startsWith("7 answers in 2 sittings"))
        << window->LabelSummary->text().toStdString();

    // Sorting by a column sorts by value.
    table->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(cell(table, 0, 0), "5");

    // The kind filter keeps only the drill's two answers, whose one confusion is K → R.
    window->ComboKind->setCurrentIndex(window->ComboKind->findText("Drill"));
    settle();
    EXPECT_EQ(window->figures().items, 2);
    EXPECT_EQ(cell(window->TableConfusions, 0, 0), "K → R");
    // With every kind again and only the last seven days, the old drill drops out and 7 - 2 = 5
    // answers remain.
    window->ComboKind->setCurrentIndex(0);
    window->ComboPeriod->setCurrentIndex(0);  // the last 7 days: the old drill drops out
    settle();
    EXPECT_EQ(window->figures().items, 5);
}

TEST_F(StatsWindowTest, ExportImportAndResetKeepOrRemoveExactlyTheHistory)
{
    // The export must succeed before its file is used below.
    const QString csv = dir.path() + "/out.csv";
    QString error;
    ASSERT_TRUE(window->exportTo(csv, &error)) << error.toStdString();
    // One's own export holds nothing new: importing it doubles nothing.
    ASSERT_TRUE(window->importFrom(csv, &error)) << error.toStdString();
    settle();
    EXPECT_EQ(window->figures().items, 7);

    // A bad file: a clear reason, and the history as it was.
    QFile bad(dir.path() + "/bad.csv");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    QFile good(csv);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The good export plus one line with a non-number in a numeric field: the whole file is
    // refused, not just that line.
    bad.write(good.readAll() + "1,self test,1,2,3,4,x,5,A,A,correct,notanumber,0,0\r\n");
    bad.close();
    EXPECT_FALSE(window->importFrom(bad.fileName(), &error));
    EXPECT_TRUE(error.contains("Nothing was imported")) << error.toStdString();
    // A folder given as the file is refused too.
    EXPECT_FALSE(window->importFrom(dir.path(), &error));
    settle();
    EXPECT_EQ(window->figures().items, 7);

    // A settings file beside the history, to show reset leaves it there.
    const QString settings = dir.path() + "/ditmora.ini";
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nSpeed=20\n");
    ini.close();
    ASSERT_TRUE(window->resetHistory(&error)) << error.toStdString();
    settle();
    // Reset empties the figures and the tables but keeps both the settings file and the history
    // file.
    EXPECT_EQ(window->figures().items, 0);
    EXPECT_EQ(window->TableCharacters->rowCount(), 0);
    EXPECT_TRUE(QFile::exists(settings));
    EXPECT_TRUE(QFile::exists(history->store().path()));
}

TEST_F(StatsWindowTest, TheOpenWindowFollowsTheHistoryAndRemovesOneSitting)
{
    // A drill ends while the window is open: it shows without asking.
    SittingInfo info = test::sitting(SittingKind::Drill, QDateTime::currentMSecsSinceEpoch());
    info.set = "Bad";
    const auto id = history->beginSitting(info);
    for (int i = 0; i < 6; ++i)
        history->record(id, test::judged("Q", i == 0 ? "Q" : "M"));
    history->endSitting(id, info.startMs + 1000);
    // The window is not reloaded here; waiting for 13 shows it picks up the ended sitting by
    // itself.
    ASSERT_TRUE(test::waitUntil([&] { return window->figures().items == 13; })) << window->figures().items;
    settle();
    // Three sittings, newest first, so the Bad drill heads the table with its set name in column
    // 2.
    EXPECT_EQ(window->TableSittings->rowCount(), 3);
    EXPECT_EQ(cell(window->TableSittings, 0, 2), "Bad");  // newest first

    // What to do next: drill the weakest, at a press.
    EXPECT_TRUE(window->LabelNext->text().contains("Weakest characters: Q.")) << window->LabelNext->text().toStdString();
    QSignalSpy drill(window.get(), &StatsWindow::drillRequested);
    ASSERT_TRUE(window->BtnDrillWeak->isEnabled());
    window->BtnDrillWeak->click();
    ASSERT_EQ(drill.count(), 1);
    EXPECT_EQ(drill.at(0).at(0).toString(), "Q");

    // The bad sitting goes, and only it.
    EXPECT_FALSE(window->BtnRemoveSitting->isEnabled());
    window->TableSittings->selectRow(0);
    EXPECT_TRUE(window->BtnRemoveSitting->isEnabled());
    // The sitting's id is kept in the first cell's UserRole data.
    const qint64 bad = window->TableSittings->item(0, 0)->data(Qt::UserRole).toLongLong();
    QString error;
    ASSERT_TRUE(window->removeSitting(bad, &error)) << error.toStdString();
    settle();
    // Only the Bad drill's six answers go; the original seven and their leading confusion 5 → H
    // remain.
    EXPECT_EQ(window->figures().items, 7);
    EXPECT_EQ(window->TableSittings->rowCount(), 2);
    EXPECT_EQ(window->figures().confusions.front().sent, '5');
}

TEST_F(StatsWindowTest, ASingleSittingIsDrawnAndTheWindowFitsASmallScreen)
{
    // A null error pointer is accepted.
    history->store().resetHistory(nullptr);
    QString error;
    // Two answers in one sitting, so each series of the progress chart has a single point.
    ASSERT_TRUE(history->store().importRows(test::rowsOf({{"K", "K"}, {"M", "N"}}), &error));
    window->reload();
    settle();
    const auto series = window->ChartProgress->chart()->series();
    ASSERT_EQ(series.size(), 2);
    auto* accuracy = qobject_cast<QLineSeries*>(series.front());
    ASSERT_TRUE(accuracy);
    EXPECT_EQ(accuracy->count(), 1);
    // A one-point series draws only if its points are visible.
    EXPECT_TRUE(accuracy->pointsVisible());  // a line of one point draws nothing
    const QScreen* screen = window->screen();
    ASSERT_TRUE(screen);
    // The whole frame, title bar included, must fit the screen's available area.
    EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
}

TEST_F(StatsWindowTest, TheDrillTimesFromTheLastSampleHeardAndReplaysAMiss)
{
    audio::AudioEngine engine;
    engine.open(-1);
    // The 45 here comes back as the drill sitting's wpm below.
    DrillWindow drill(engine, *history, {45, 600});
    drill.show();
    QSignalSpy placed(&drill, &DrillWindow::characterPlaced);
    // Taken before start, so the time until the character is heard can be measured from it.
    const auto started = DrillWindow::Clock::now();
    drill.start();
    // start places the first character at once, before any event is processed.
    ASSERT_EQ(placed.count(), 1);
    // The heard moment is known to within a short block.
    EXPECT_EQ(audio::EngineProbe(engine).outputBlockFrames(), audio::kLiveBlockFrames);
    const QChar first = drill.current();
    ASSERT_FALSE(first.isNull());
    // Until the output has really started, the moment is the latest it can be;
    // once it runs, the last sample is heard after the start, within the
    // character's length and the output's start.
    const auto untilHeard = [&] { return drill.heardAt() - started; };
    // Until output runs, heardAt is the latest it can be; the wait ends once it is within 3 s of
    // the start, and it must then lie after the start.
    ASSERT_TRUE(test::waitUntil([&] { return untilHeard() < std::chrono::seconds(3); }));
    EXPECT_GT(untilHeard().count(), 0);

    // A miss: the beep, then the same character again.
    const QChar wrong = first == 'E' ? QChar('T') : QChar('E');
    // The answer is timed from heardAt: 120 ms after it gives a reaction of 120.
    drill.answer(wrong, drill.heardAt() + std::chrono::milliseconds(120));
    EXPECT_EQ(drill.lastReactionMs(), 120);
    // After a miss the same character is placed again as the second placement.
    ASSERT_TRUE(test::waitUntil([&] { return placed.count() == 2; }));
    EXPECT_EQ(drill.current(), first);
    // A lower-case answer to the replay counts as right, 345 ms after it was heard; a third
    // character is then placed.
    drill.answer(first.toLower(), drill.heardAt() + std::chrono::milliseconds(345));
    EXPECT_EQ(drill.lastReactionMs(), 345);
    ASSERT_TRUE(test::waitUntil([&] { return placed.count() == 3; }));
    drill.stop();
    ASSERT_TRUE(history->store().flush());

    std::vector<HistoryRow> rows;
    QString error;
    ASSERT_TRUE(readHistory(history->store().path(), &rows, &error));
    std::vector<HistoryRow> drills;
    // Only drill rows with the set Letters are kept, which leaves out the fixture's imported
    // answers.
    for (const HistoryRow& r : rows)
        if (r.sitting.kind == SittingKind::Drill && r.sitting.set == "Letters")
            drills.push_back(r);
    // The miss and the replay: the replay is correct and marked as a retry, with the sitting's wpm
    // and an end set by stop.
    ASSERT_EQ(drills.size(), 2u);
    EXPECT_EQ(drills[0].item.verdict, Verdict::Wrong);
    EXPECT_EQ(drills[0].item.answerMs, 120);
    EXPECT_EQ(drills[1].item.verdict, Verdict::Correct);
    EXPECT_TRUE(drills[1].item.retry);
    EXPECT_EQ(drills[1].item.answerMs, 345);
    EXPECT_EQ(drills[1].sitting.wpm, 45);
    EXPECT_GT(drills[1].sitting.endMs, 0);
}

TEST(PracticeMenuHistory, EntriesOpenTheWindowsAndTheOptionIsKept)
{
    audio::AudioEngine engine;
    engine.open(-1);
    auto form = std::make_unique<ui::FormMain>(engine);
    // The main window must be shown and started before its menu is used.
    ASSERT_TRUE(test::showStarted(*form));
    QMenu* menu = form->practiceMenu->menu();
    QAction* statistics = menu->findChild<QAction*>("ActionStatistics");
    QAction* drill = menu->findChild<QAction*>("ActionCharacterDrill");
    QAction* weak = menu->findChild<QAction*>("ActionWeakFirst");
    ASSERT_TRUE(statistics && drill && weak);
    // Each entry's text has an & for a keyboard shortcut.
    for (QAction* a : {statistics, drill, weak})
        EXPECT_TRUE(a->text().contains('&')) << a->text().toStdString();

    // The statistics entry must open a visible top-level window with that object name; the drill
    // entry is checked the same way.
    statistics->trigger();
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "StatsWindow" && w->isVisible())
            found = w;
    EXPECT_TRUE(found);
    drill->trigger();
    bool drillShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        drillShown |= w->objectName() == "DrillWindow" && w->isVisible();
    EXPECT_TRUE(drillShown);

    // The option flips in the history and is written to the settings file's Practice section as 1
    // or 0.
    const bool before = weak->isChecked();
    weak->trigger();
    EXPECT_EQ(form->history->weakFirst(), !before);
    const QString path = form->practiceMenu->settingsFile();
    ASSERT_FALSE(path.isEmpty());
    settings::IniFile ini;
    ini.load(path);
    EXPECT_EQ(ini.value("Practice", "WeakFirst"), before ? "0" : "1");
    // Triggered again to put the option back as it was.
    weak->trigger();
}

}  // namespace
