/*
 * Builds and runs the statistics window: a filter row, a problem label, the what-to-practise-next
 * line, five tabbed pages and a summary line, all inside one scrolled page. Figures come from a
 * FiguresReading object that reload or applyFilters starts with the filter the combos show. Its
 * callback hands the result to showFigures, which moves it into figures_ and refills every table,
 * the next-steps line and both charts. Ends of sittings restart a short single-shot timer while
 * the window is visible and otherwise mark it stale, so the next show reads again. Export, import,
 * reset and removal go through the history's store and read again after a change.
 */
#include "practice/StatsWindow.h"

#include "widgets/WindowPlacement.h"
#include "stats/HistoryCsv.h"
#include "practice/HistoryCsvDialog.h"
#include "stats/HistoryCsvExport.h"
#include "stats/HistoryReader.h"
#include "stats/HistoryReaderThread.h"
#include "stats/LearnerHistory.h"
#include "practice/StatsCharts.h"
#include "widgets/AccessibleResult.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace ditmora::stats {

namespace {

// Milliseconds in one day, 86,400,000. The LL keeps currentFilter's product in 64 bits: 30 days is
// 2,592,000,000 ms, which is more than an int holds.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;
// The size the window is laid out for; a smaller screen gets less.
constexpr QSize kDesignSize{860, 620};

// Returns a new, unowned item; the table that setItem gives it to takes ownership of it.
QTableWidgetItem* numberItem(double value)
{
    auto* item = new QTableWidgetItem;
    // Display role as a number: the table sorts by value, not by text.
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidgetItem* textItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Rounds a fraction to a percentage with one decimal: 0.8765 gives 876.5, which rounds to 877 and
// then becomes 87.7.
double percent(double fraction)
{
    return std::round(1000.0 * fraction) / 10.0;
}

// Makes a read-only table whose column count comes from the headings. A click selects the whole
// row.
QTableWidget* makeTable(const char* name, const QString& accessible, const QStringList& headers)
{
    auto* table = new QTableWidget(0, int(headers.size()));
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessible);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The arrows move between the rows; Tab leaves the table rather than walking
    // every cell of it.
    table->setTabKeyNavigation(false);
    // No row numbers at the left.
    table->verticalHeader()->hide();
    // Every column at least as wide as its heading (see fitColumns): a narrow
    // window scrolls the table sideways rather than cutting the headings short.
    table->horizontalHeader()->setStretchLastSection(true);
    // Measured on the first rows: the confusions of a long history run to a
    // thousand rows of the same few widths.
    table->horizontalHeader()->setResizeContentsPrecision(64);
    return table;
}

// Sizes the columns to their headings and cells once the rows are in: sizing
// them as each cell arrives would measure every row again for every cell.
void fitColumns(QTableWidget* table)
{
    table->resizeColumnsToContents();
}

}  // namespace

// The charts are filled only after build, because buildTabs is what creates characterChart_ and
// progressChart_.
StatsWindow::StatsWindow(LearnerHistory& history, QWidget* parent) : QWidget(parent, Qt::Window), history_(history)
{
    setObjectName("StatsWindow");
    setWindowTitle(tr("Statistics"));
    setAccessibleName(tr("Statistics"));
    // The reading object is parented to the window, and its callback passes each result straight
    // to showFigures.
    reading_ = new FiguresReading([this](FiguresReading::Result& r) { showFigures(r.ok, r.figures, r.problem); }, this);
    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    // Several sittings that end within 300 ms each restart the timer, so they lead to one reload.
    refresh_->setInterval(300);
    connect(refresh_, &QTimer::timeout, this, &StatsWindow::reload);
    build();
    // Empty until the figures are read, but in the desktop's colours already.
    fillCharacterChart(*characterChart_, figures_, *this);
    fillProgressChart(*progressChart_, figures_, *this);
    // Sized for kDesignSize, and smaller on a screen that cannot hold it.
    app::fitToScreen(*this, kDesignSize);
}

StatsWindow::~StatsWindow()
{
    // Before anything else goes: a read under way may still be writing out
    // the history's queue.
    delete reading_;
    reading_ = nullptr;
}

QHBoxLayout* StatsWindow::buildFilters()
{
    // The item data is the kind's index, or -1 for every kind, and currentFilter reads it back.
    ComboKind = new QComboBox;
    ComboKind->setObjectName("ComboKind");
    ComboKind->setAccessibleName(tr("Kind of practice"));
    ComboKind->addItem(tr("All kinds"), -1);
    for (int k = 0; k < kSittingKindCount; ++k) {
        QString name = kindName(SittingKind(k));
        // Capitalises the first letter of the kind's name, as fillSittingTable does in its Kind
        // column.
        name[0] = name[0].toUpper();
        ComboKind->addItem(name, k);
    }
    ComboPeriod = new QComboBox;
    ComboPeriod->setObjectName("ComboPeriod");
    ComboPeriod->setAccessibleName(tr("Period"));
    // The item data is a number of days, 0 meaning no limit. All time is chosen here, before
    // connectControls, so choosing it starts no read.
    ComboPeriod->addItem(tr("Last 7 days"), 7);
    ComboPeriod->addItem(tr("Last 30 days"), 30);
    ComboPeriod->addItem(tr("All time"), 0);
    ComboPeriod->setCurrentIndex(2);
    // The buddy lets the label's & shortcut move the focus to the combo.
    auto* kindLabel = new QLabel(tr("&Kind:"));
    kindLabel->setBuddy(ComboKind);
    auto* periodLabel = new QLabel(tr("P&eriod:"));
    periodLabel->setBuddy(ComboPeriod);

    BtnExportCsv = new QPushButton(tr("E&xport CSV..."));
    BtnExportCsv->setObjectName("BtnExportCsv");
    BtnExportCsv->setAccessibleName(tr("Export the answers as CSV"));
    BtnImportCsv = new QPushButton(tr("&Import CSV..."));
    BtnImportCsv->setObjectName("BtnImportCsv");
    BtnImportCsv->setAccessibleName(tr("Import answers from CSV"));
    BtnResetHistory = new QPushButton(tr("&Reset history..."));
    BtnResetHistory->setObjectName("BtnResetHistory");
    BtnResetHistory->setAccessibleName(tr("Remove every kept answer"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(kindLabel);
    filters->addWidget(ComboKind);
    filters->addWidget(periodLabel);
    filters->addWidget(ComboPeriod);
    filters->addStretch(1);
    filters->addWidget(BtnExportCsv);
    filters->addWidget(BtnImportCsv);
    filters->addWidget(BtnResetHistory);
    return filters;
}

QTabWidget* StatsWindow::buildTabs()
{
    // Sorting is turned on for this table only; the other tables keep the order the figures give.
    TableCharacters = makeTable("TableCharacters", tr("Figures per character"),
                                {tr("Character"), tr("Sent"), tr("Accuracy %"), tr("Median ms")});
    TableCharacters->setSortingEnabled(true);
    // The chart objects are kept as members so that the fill functions can redraw them in place.
    characterChart_ = new QChart;
    ChartCharacters = new QChartView(characterChart_);
    ChartCharacters->setObjectName("ChartCharacters");
    ChartCharacters->setAccessibleName(tr("Accuracy per character chart"));
    auto* characters = new QWidget;
    auto* charactersLayout = new QHBoxLayout(characters);
    // The table and the chart share the width in a ratio of 2 to 3.
    charactersLayout->addWidget(TableCharacters, 2);
    charactersLayout->addWidget(ChartCharacters, 3);

    TableConfusions = makeTable("TableConfusions", tr("Confusions"), {tr("Sent → typed"), tr("Times")});

    progressChart_ = new QChart;
    ChartProgress = new QChartView(progressChart_);
    ChartProgress->setObjectName("ChartProgress");
    ChartProgress->setAccessibleName(tr("Progress chart"));

    TableLessons = makeTable("TableLessons", tr("Best score per lesson of the course"),
                             {tr("Lesson"), tr("Sittings"), tr("Best %")});

    TabsStats = new QTabWidget;
    TabsStats->setObjectName("TabsStats");
    TabsStats->setAccessibleName(tr("Statistics pages"));
    TabsStats->addTab(characters, tr("&Characters"));
    TabsStats->addTab(TableConfusions, tr("C&onfusions"));
    TabsStats->addTab(ChartProgress, tr("&Progress"));
    // buildSittingsPage creates BtnRemoveSitting, which connectControls connects later, so the
    // tabs must be built first.
    TabsStats->addTab(buildSittingsPage(), tr("&Sittings"));
    TabsStats->addTab(TableLessons, tr("&Lessons"));
    return TabsStats;
}

// Creates the widgets first and connects them afterwards: connectControls uses the combos and
// buttons that buildFilters and buildTabs create.
void StatsWindow::build()
{
    QHBoxLayout* filters = buildFilters();
    LabelNext = new QLabel;
    LabelNext->setObjectName("LabelNext");
    ui::markResultArea(LabelNext, tr("What to practise next"));
    LabelNext->setTextFormat(Qt::PlainText);
    LabelNext->setWordWrap(true);
    BtnDrillWeak = new QPushButton(tr("&Drill the weakest"));
    BtnDrillWeak->setObjectName("BtnDrillWeak");
    BtnDrillWeak->setAccessibleName(tr("Drill the weakest characters"));
    BtnDrillWeak->setEnabled(false);
    auto* next = new QHBoxLayout;
    next->addWidget(LabelNext, 1);
    next->addWidget(BtnDrillWeak);

    LabelSummary = new QLabel;
    LabelSummary->setObjectName("LabelSummary");
    ui::markResultArea(LabelSummary, tr("Summary"));
    LabelSummary->setTextFormat(Qt::PlainText);
    LabelSummary->setWordWrap(true);
    LabelProblem = new QLabel;
    LabelProblem->setObjectName("LabelProblem");
    ui::markResultArea(LabelProblem, tr("History problem"));
    LabelProblem->setTextFormat(Qt::PlainText);
    LabelProblem->setWordWrap(true);
    // The whole message, as long as it is: the main window shows it cut short
    // and points here.
    LabelProblem->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LabelProblem->hide();

    // The return value is not needed, because buildTabs also stores the tab widget in TabsStats.
    buildTabs();

    // Everything in one scrolled page: on a screen too small for the window's
    // controls (1024x600, or scale 2 on a laptop) the page scrolls, and the
    // window itself stays on the screen.
    auto* page = new QWidget;
    auto* scroll = new QScrollArea;
    scroll->setObjectName("ScrollStats");
    scroll->setAccessibleName(tr("Statistics"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The window's own layout holds only the scroll area, with no margins around it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* root = new QVBoxLayout(page);
    root->addLayout(filters);
    root->addWidget(LabelProblem);
    root->addLayout(next);
    root->addWidget(TabsStats, 1);
    root->addWidget(LabelSummary);
    scroll->setWidget(page);

    connectControls();
    // With no read problem yet, this shows only the store's kept problem, or hides the label when
    // there is none.
    showProblem({});
}

void StatsWindow::connectControls()
{
    // Any change to either combo starts a new read with the new filter.
    connect(ComboKind, &QComboBox::currentIndexChanged, this, &StatsWindow::applyFilters);
    connect(ComboPeriod, &QComboBox::currentIndexChanged, this, &StatsWindow::applyFilters);
    connect(BtnExportCsv, &QPushButton::clicked, this, &StatsWindow::exportClicked);
    connect(BtnImportCsv, &QPushButton::clicked, this, &StatsWindow::importClicked);
    connect(BtnResetHistory, &QPushButton::clicked, this, &StatsWindow::resetClicked);
    connect(BtnRemoveSitting, &QPushButton::clicked, this, &StatsWindow::removeClicked);
    connect(BtnDrillWeak, &QPushButton::clicked, this, [this] {
        const QString weak = weakestCharacters(figures_);
        if (!weak.isEmpty())
            emit drillRequested(weak);
    });
    // A problem newly found by the store is shown alongside the last read problem, which is kept
    // in readProblem_.
    connect(&history_.store(), &HistoryStore::problemFound, this, [this] { showProblem(readProblem_); });
    // While the window is shown, ends of sittings are gathered by the timer; while it is hidden,
    // they only mark the figures stale.
    connect(&history_, &LearnerHistory::sittingEnded, this, [this] {
        if (isVisible())
            refresh_->start();
        else
            stale_ = true;
    });
}

QWidget* StatsWindow::buildSittingsPage()
{
    TableSittings = makeTable("TableSittings", tr("Sittings, newest first"),
                              {tr("Started"), tr("Kind"), tr("Set"), tr("Answers"), tr("Accuracy %")});
    // Only one row can be selected, so removeClicked deals with a single sitting.
    TableSittings->setSelectionMode(QAbstractItemView::SingleSelection);
    BtnRemoveSitting = new QPushButton(tr("Re&move sitting..."));
    BtnRemoveSitting->setObjectName("BtnRemoveSitting");
    BtnRemoveSitting->setAccessibleName(tr("Remove the selected sitting"));
    BtnRemoveSitting->setEnabled(false);
    connect(TableSittings, &QTableWidget::itemSelectionChanged, this,
            [this] { BtnRemoveSitting->setEnabled(!TableSittings->selectedItems().isEmpty()); });
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(TableSittings, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnRemoveSitting);
    layout->addLayout(buttons);
    return page;
}

// Shows the store's kept problem first, then the read problem when it is not empty and differs
// from it. Two equal texts appear once. With both empty, the label is hidden.
void StatsWindow::showProblem(const QString& text)
{
    readProblem_ = text;
    QStringList lines;
    const QString kept = history_.store().problem();
    if (!kept.isEmpty())
        lines << kept;
    if (!text.isEmpty() && text != kept)
        lines << text;
    LabelProblem->setText(lines.join('\n'));
    LabelProblem->setVisible(!lines.isEmpty());
}

// stale_ starts true, so the first show of the window is what starts the first read.
void StatsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        reload();
}

// Stopping the timer drops a refresh that is still pending, because this read already covers it.
void StatsWindow::reload()
{
    stale_ = false;
    refresh_->stop();
    LabelSummary->setText(tr("Reading the history..."));
    HistoryStore* store = &history_.store();
    // The answers still queued are written out on the reading thread: the
    // window never waits for the writer.
    reading_->start(store->path(), currentFilter(), [store] { store->flush(1000); });
}

// Unlike reload, this does not flush the store first; it reads the file as it stands.
void StatsWindow::applyFilters()
{
    LabelSummary->setText(tr("Reading the history..."));
    reading_->start(history_.store().path(), currentFilter());
}

// Also true while the refresh timer is pending, so waitForFigures waits out the gathering delay as
// well.
bool StatsWindow::reading() const
{
    return reading_->busy() || refresh_->isActive();
}

// Runs an event loop so the reading's callback can be delivered. A 10 ms timer quits the loop once
// nothing is read or pending, and a single-shot timer quits it after timeoutMs. When nothing is
// being read, the loop is not entered at all.
bool StatsWindow::waitForFigures(int timeoutMs)
{
    // An event loop of its own, woken by the figures' arrival: no processor
    // time is spent waiting, so the reading thread has it all.
    QEventLoop loop;
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, &loop, [&] {
        if (!reading())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    look.start();
    if (reading())
        loop.exec();
    return !reading();
}

// A filter left as constructed for All kinds or All time. For Last 7 days, sinceMs is now minus
// 604,800,000 ms.
HistoryFilter StatsWindow::currentFilter() const
{
    HistoryFilter filter;
    const int kind = ComboKind->currentData().toInt();
    if (kind >= 0)
        filter.kind = SittingKind(kind);
    const int days = ComboPeriod->currentData().toInt();
    if (days > 0)
        filter.sinceMs = QDateTime::currentMSecsSinceEpoch() - days * kDayMs;
    return filter;
}

// The figures are moved out of the reading's result, so the caller's copy is left moved-from.
void StatsWindow::showFigures(bool ok, HistoryFigures& figures, const QString& problem)
{
    // What could be read is shown even when part of it could not.
    figures_ = std::move(figures);
    showProblem(problem);
    fillCharacterTable();
    fillConfusionTable();
    fillSittingTable();
    fillLessonTable();
    fillNextSteps();
    fillCharacterChart(*characterChart_, figures_, *this);
    fillProgressChart(*progressChart_, figures_, *this);
    // No figures are reported only when the read failed and counted no answers; a partial read
    // still shows its counts.
    if (!ok && figures_.items == 0)
        LabelSummary->setText(tr("No figures: the history could not be read (see above)."));
    else
        LabelSummary->setText(tr("%1 answers in %2 sittings").arg(figures_.items).arg(figures_.sittings));
}

// Builds the next-steps line. It names the current course lesson with its best score and the
// weakest characters, spaced out: "KQ" becomes "K Q".
void StatsWindow::fillNextSteps()
{
    QStringList parts;
    if (figures_.currentLesson > 0) {
        // Stays 0 when the current lesson has no entry among the lessons, which shows as 0 %.
        double best = 0.0;
        for (const LessonBest& l : figures_.lessons) {
            if (l.lesson == figures_.currentLesson)
                best = l.best;
        }
        parts << tr("Course: lesson %1, best %2 %.").arg(figures_.currentLesson).arg(percent(best));
    }
    const QString weak = weakestCharacters(figures_);
    if (!weak.isEmpty()) {
        QStringList spaced;
        for (const QChar c : weak)
            spaced << QString(c);
        parts << tr("Weakest characters: %1.").arg(spaced.join(' '));
    } else if (!figures_.characters.empty()) {
        parts << tr("No character is below 90 % yet.");
    } else {
        parts << tr("Nothing practised yet: the figures come with the first answers.");
    }
    LabelNext->setText(parts.join(' '));
    // The drill button works only when there are weak characters to drill.
    BtnDrillWeak->setEnabled(!weak.isEmpty());
}

void StatsWindow::fillCharacterTable()
{
    // Sorting is off while filling; otherwise rows would move as items arrive and later cells
    // would land in the wrong rows.
    TableCharacters->setSortingEnabled(false);
    TableCharacters->setRowCount(int(figures_.characters.size()));
    int row = 0;
    for (const CharFigure& f : figures_.characters) {
        TableCharacters->setItem(row, 0, textItem(QString(f.ch)));
        TableCharacters->setItem(row, 1, numberItem(f.sent));
        TableCharacters->setItem(row, 2, numberItem(percent(f.accuracy())));
        // A negative median is shown as "-" rather than as a number.
        TableCharacters->setItem(row, 3, f.medianMs >= 0 ? numberItem(f.medianMs) : textItem(QStringLiteral("-")));
        ++row;
    }
    // Rows stay in the weakest-first order until the user sorts by a column.
    TableCharacters->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    TableCharacters->setSortingEnabled(true);
    fitColumns(TableCharacters);
}

void StatsWindow::fillConfusionTable()
{
    TableConfusions->setRowCount(int(figures_.confusions.size()));
    int row = 0;
    for (const Confusion& c : figures_.confusions) {
        TableConfusions->setItem(row, 0, textItem(QStringLiteral("%1 → %2").arg(c.sent).arg(c.typed)));
        TableConfusions->setItem(row, 1, numberItem(c.count));
        ++row;
    }
    fitColumns(TableConfusions);
}

void StatsWindow::fillSittingTable()
{
    TableSittings->setRowCount(int(figures_.recent.size()));
    int row = 0;
    for (const SittingSummary& s : figures_.recent) {
        auto* started = textItem(QLocale().toString(QDateTime::fromMSecsSinceEpoch(s.startMs), QLocale::ShortFormat));
        // Column 0 carries the sitting's id, which removeClicked reads to know what to remove.
        started->setData(Qt::UserRole, s.sittingId);
        TableSittings->setItem(row, 0, started);
        QString kind = kindName(s.kind);
        kind[0] = kind[0].toUpper();  // as the list of kinds has it
        TableSittings->setItem(row, 1, textItem(kind));
        TableSittings->setItem(row, 2, textItem(s.set));
        TableSittings->setItem(row, 3, numberItem(s.items));
        TableSittings->setItem(row, 4, numberItem(percent(s.accuracy)));
        ++row;
    }
    // The rows have just been replaced, so the button follows whatever selection is left.
    BtnRemoveSitting->setEnabled(!TableSittings->selectedItems().isEmpty());
    fitColumns(TableSittings);
}

void StatsWindow::fillLessonTable()
{
    TableLessons->setRowCount(int(figures_.lessons.size()));
    int row = 0;
    for (const LessonBest& l : figures_.lessons) {
        TableLessons->setItem(row, 0, numberItem(l.lesson));
        TableLessons->setItem(row, 1, numberItem(l.sittings));
        TableLessons->setItem(row, 2, numberItem(percent(l.best)));
        ++row;
    }
    fitColumns(TableLessons);
}

// Flushes the store's queued answers first, so they are part of the exported file.
bool StatsWindow::exportTo(const QString& path, QString* error) const
{
    history_.store().flush(2000);
    return exportHistoryCsv(history_.store().path(), path, error);
}

// error must not be null. On failure it gets the file name and the store's reason, and nothing is
// read again.
bool StatsWindow::importFrom(const QString& path, QString* error)
{
    QString reason;
    if (!history_.store().importCsv(path, &reason)) {
        *error = tr("Nothing was imported from %1.\n%2").arg(path, reason);
        return false;
    }
    reload();
    return true;
}

// Flushes the store first, then resets it. Only when the reset succeeds does it forget the
// in-memory history and read again.
bool StatsWindow::resetHistory(QString* error)
{
    history_.store().flush(2000);
    if (!history_.store().resetHistory(error))
        return false;
    history_.forget();
    reload();
    return true;
}

// Flushes the store first so that the removal works on the file with every queued answer in it; it
// reads again only on success.
bool StatsWindow::removeSitting(qint64 sittingId, QString* error)
{
    history_.store().flush(2000);
    if (!history_.store().removeSitting(sittingId, error))
        return false;
    reload();
    return true;
}

// An empty path means the dialog was cancelled. The export runs with a progress dialog and warns
// only when it fails.
void StatsWindow::exportClicked()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export answers"), QStringLiteral("ditmora-history.csv"),
                                                      tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    exportCsvWithProgress(this, history_.store(), path, [this](bool ok, const QString& message) {
        if (!ok)
            warn(tr("Export"), message);
    });
}

// Reads again only after a successful import. The message is shown either way, as plain text.
void StatsWindow::importClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import answers"), QString(), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    importCsvWithProgress(this, history_.store(), path, [this](bool ok, const QString& message) {
        if (ok)
            reload();
        QMessageBox box(ok ? QMessageBox::Information : QMessageBox::Warning, tr("Import"), message,
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

void StatsWindow::resetClicked()
{
    QMessageBox ask(QMessageBox::Question, tr("Reset history"),
                    tr("Remove every kept answer and sitting? This cannot be undone.\n"
                       "Your settings stay as they are."),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    // Cancel is the default, so pressing Enter does not erase the history.
    ask.setDefaultButton(QMessageBox::Cancel);
    if (ask.exec() != QMessageBox::Yes)
        return;
    QString error;
    if (!resetHistory(&error))
        warn(tr("Reset history"), error);
}

void StatsWindow::removeClicked()
{
    const QList<QTableWidgetItem*> selected = TableSittings->selectedItems();
    if (selected.isEmpty())
        return;
    // The first selected item gives the row; the sitting's id comes from column 0's UserRole.
    const int row = selected.front()->row();
    const qint64 id = TableSittings->item(row, 0)->data(Qt::UserRole).toLongLong();
    QMessageBox ask(QMessageBox::Question, tr("Remove sitting"),
                    tr("Remove the sitting of %1 (%2, %3 answers) with all its answers? This cannot be undone.")
                        .arg(TableSittings->item(row, 0)->text(), TableSittings->item(row, 2)->text(),
                             TableSittings->item(row, 3)->text()),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    // Plain text, so a set name or date is shown exactly as it is.
    ask.setTextFormat(Qt::PlainText);
    ask.setDefaultButton(QMessageBox::Cancel);
    if (ask.exec() != QMessageBox::Yes)
        return;
    QString error;
    if (!removeSitting(id, &error))
        warn(tr("Remove sitting"), error);
}

void StatsWindow::warn(const QString& title, const QString& text)
{
    // File names and driver texts are shown as they are, never as markup.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace ditmora::stats
