/*
 * Shows figures computed from the whole history file. reload() flushes the store, reads every row
 * into rows_ and calls applyFilters(). applyFilters() recomputes figures_ from rows_ for the
 * chosen kind and period, then refills both tables, both charts and the summary. Changing a filter
 * reruns only applyFilters(), so the file is not read again. Export, import and reset go through
 * the store of the shared LearnerHistory; import and reset reload afterwards, and reset also makes
 * the history forget its learned weighting.
 */
#include "stats/StatsWindow.h"

#include "stats/HistoryCsvDialog.h"
#include "stats/HistoryCsvExport.h"
#include "stats/HistoryReader.h"
#include "stats/LearnerHistory.h"
#include "stats/StatsCharts.h"
#include "ui/AccessibleResult.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ditmora::stats {

namespace {

// qint64, so days times kDayMs in currentFilter cannot overflow int.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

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

QTableWidget* makeTable(const char* name, const QString& accessible, const QStringList& headers)
{
    // Created without a parent; the layout it is placed in reparents it. The column count comes
    // from the number of headers.
    auto* table = new QTableWidget(0, int(headers.size()));
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessible);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The arrows move between the rows; Tab leaves the table rather than walking
    // every cell of it.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

}  // namespace

// Construction builds the widgets and reads nothing; rows are read only by reload().
StatsWindow::StatsWindow(LearnerHistory& history, QWidget* parent) : QWidget(parent, Qt::Window), history_(history)
{
    setObjectName("StatsWindow");
    setWindowTitle(tr("Statistics"));
    setAccessibleName(tr("Statistics"));
    build();
    resize(820, 600);
}

void StatsWindow::build()
{
    // The data of each entry is the stored kind number, with -1 for all kinds; currentFilter
    // relies on this.
    ComboKind = new QComboBox;
    ComboKind->setObjectName("ComboKind");
    ComboKind->setAccessibleName(tr("Kind of practice"));
    ComboKind->addItem(tr("All kinds"), -1);
    for (int k = 0; k < kSittingKindCount; ++k) {
        QString name = kindName(SittingKind(k));
        // Kind names are the lowercase export words, so "self test" is shown as "Self test".
        name[0] = name[0].toUpper();
        ComboKind->addItem(name, k);
    }
    ComboPeriod = new QComboBox;
    ComboPeriod->setObjectName("ComboPeriod");
    ComboPeriod->setAccessibleName(tr("Period"));
    // The data is a count of days; 0 stands for no limit.
    ComboPeriod->addItem(tr("Last 7 days"), 7);
    ComboPeriod->addItem(tr("Last 30 days"), 30);
    ComboPeriod->addItem(tr("All time"), 0);
    // Set before the signals are connected below, so filling and presetting the combos triggers no
    // applyFilters().
    ComboPeriod->setCurrentIndex(2);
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

    LabelSummary = new QLabel;
    LabelSummary->setObjectName("LabelSummary");
    ui::markResultArea(LabelSummary, tr("Summary"));
    LabelSummary->setTextFormat(Qt::PlainText);
    LabelProblem = new QLabel;
    LabelProblem->setObjectName("LabelProblem");
    ui::markResultArea(LabelProblem, tr("History problem"));
    LabelProblem->setTextFormat(Qt::PlainText);
    LabelProblem->setWordWrap(true);
    // Stays hidden until showProblem() is given a non-empty text.
    LabelProblem->hide();

    TableCharacters = makeTable("TableCharacters", tr("Figures per character"),
                                {tr("Character"), tr("Sent"), tr("Accuracy %"), tr("Median ms")});
    TableCharacters->setSortingEnabled(true);
    characterChart_ = new QChart;
    ChartCharacters = new QChartView(characterChart_);
    ChartCharacters->setObjectName("ChartCharacters");
    ChartCharacters->setAccessibleName(tr("Accuracy per character chart"));
    auto* characters = new QWidget;
    auto* charactersLayout = new QHBoxLayout(characters);
    charactersLayout->addWidget(TableCharacters, 2);
    charactersLayout->addWidget(ChartCharacters, 3);

    TableConfusions = makeTable("TableConfusions", tr("Confusions"), {tr("Sent → typed"), tr("Times")});

    progressChart_ = new QChart;
    ChartProgress = new QChartView(progressChart_);
    ChartProgress->setObjectName("ChartProgress");
    ChartProgress->setAccessibleName(tr("Progress chart"));

    TabsStats = new QTabWidget;
    TabsStats->setObjectName("TabsStats");
    TabsStats->setAccessibleName(tr("Statistics pages"));
    TabsStats->addTab(characters, tr("&Characters"));
    TabsStats->addTab(TableConfusions, tr("C&onfusions"));
    TabsStats->addTab(ChartProgress, tr("&Progress"));

    auto* root = new QVBoxLayout(this);
    root->addLayout(filters);
    root->addWidget(LabelProblem);
    root->addWidget(TabsStats, 1);
    root->addWidget(LabelSummary);

    connect(ComboKind, &QComboBox::currentIndexChanged, this, &StatsWindow::applyFilters);
    connect(ComboPeriod, &QComboBox::currentIndexChanged, this, &StatsWindow::applyFilters);
    connect(BtnExportCsv, &QPushButton::clicked, this, &StatsWindow::exportClicked);
    connect(BtnImportCsv, &QPushButton::clicked, this, &StatsWindow::importClicked);
    connect(BtnResetHistory, &QPushButton::clicked, this, &StatsWindow::resetClicked);
    // problemFound is emitted only once, so the current problem is also shown now, for a problem
    // found before this window existed.
    connect(&history_.store(), &HistoryStore::problemFound, this, &StatsWindow::showProblem);
    showProblem(history_.store().problem());
}

void StatsWindow::showProblem(const QString& text)
{
    LabelProblem->setText(text);
    LabelProblem->setVisible(!text.isEmpty());
}

void StatsWindow::reload()
{
    // Waits at most two seconds for queued answers, so answers just recorded are usually read. The
    // result is not checked, and whatever the file holds by then is read.
    history_.store().flush(2000);
    QString error;
    if (!readHistory(history_.store().path(), &rows_, &error)) {
        // A failed read clears rows_, so figures from an earlier read are not shown beside the
        // error.
        rows_.clear();
        showProblem(error);
    } else {
        showProblem(history_.store().problem());
    }
    applyFilters();
}

HistoryFilter StatsWindow::currentFilter() const
{
    HistoryFilter filter;
    // -1 leaves filter.kind unset, so every kind passes.
    const int kind = ComboKind->currentData().toInt();
    if (kind >= 0)
        filter.kind = SittingKind(kind);
    const int days = ComboPeriod->currentData().toInt();
    // With 7 days, sinceMs is now minus 604,800,000 ms; 0 days sets no bound.
    if (days > 0)
        filter.sinceMs = QDateTime::currentMSecsSinceEpoch() - days * kDayMs;
    return filter;
}

void StatsWindow::applyFilters()
{
    figures_ = computeFigures(rows_, currentFilter());
    fillCharacterTable();
    fillConfusionTable();
    fillCharacterChart(*characterChart_, figures_, *this);
    fillProgressChart(*progressChart_, figures_, *this);
    // Shows the answers that pass the filter, the number of progress entries as sittings, and
    // every row read, filtered or not.
    LabelSummary->setText(tr("%1 answers in %2 sittings; %3 kept in all")
                              .arg(figures_.items)
                              .arg(figures_.progress.size())
                              .arg(rows_.size()));
}

void StatsWindow::fillCharacterTable()
{
    // With sorting on, each setItem could re-sort the table mid-fill and scatter a row's cells
    // across rows.
    TableCharacters->setSortingEnabled(false);
    TableCharacters->setRowCount(int(figures_.characters.size()));
    int row = 0;
    for (const CharFigure& f : figures_.characters) {
        TableCharacters->setItem(row, 0, textItem(QString(f.ch)));
        TableCharacters->setItem(row, 1, numberItem(f.sent));
        // One decimal place: an accuracy() of 0.8567 gives round(856.7) / 10 = 85.7.
        TableCharacters->setItem(row, 2, numberItem(std::round(1000.0 * f.accuracy()) / 10.0));
        // A negative median means there is none, and the cell shows a dash.
        TableCharacters->setItem(row, 3, f.medianMs >= 0 ? numberItem(f.medianMs) : textItem(QStringLiteral("-")));
        ++row;
    }
    // Rows stay in the weakest-first order until the user sorts by a column.
    TableCharacters->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    TableCharacters->setSortingEnabled(true);
}

void StatsWindow::fillConfusionTable()
{
    // setRowCount keeps existing rows, and setItem replaces their cells with new items that the
    // table owns.
    TableConfusions->setRowCount(int(figures_.confusions.size()));
    int row = 0;
    for (const Confusion& c : figures_.confusions) {
        TableConfusions->setItem(row, 0, textItem(QStringLiteral("%1 → %2").arg(c.sent).arg(c.typed)));
        TableConfusions->setItem(row, 1, numberItem(c.count));
        ++row;
    }
}

bool StatsWindow::exportTo(const QString& path, QString* error) const
{
    // Flushed first because the export reads the file itself, so it also holds answers that were
    // still queued.
    history_.store().flush(2000);
    return exportHistoryCsv(history_.store().path(), path, error);
}

bool StatsWindow::importFrom(const QString& path, QString* error)
{
    QString reason;
    // The store's reason is kept apart so that the message can name the file first.
    if (!history_.store().importCsv(path, &reason)) {
        *error = tr("Nothing was imported from %1.\n%2").arg(path, reason);
        return false;
    }
    reload();
    return true;
}

bool StatsWindow::resetHistory(QString* error)
{
    history_.store().flush(2000);
    if (!history_.store().resetHistory(error))
        return false;
    // Done only after a successful reset: the learned weighting is dropped so weak-first draws no
    // longer rest on removed answers, and reload() shows the emptied history.
    history_.forget();
    reload();
    return true;
}

void StatsWindow::exportClicked()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export answers"), QStringLiteral("ditmora-history.csv"),
                                                      tr("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Only a failure is reported; a successful export shows nothing more.
    exportCsvWithProgress(this, history_.store(), path, [this](bool ok, const QString& message) {
        if (!ok)
            warn(tr("Export"), message);
    });
}

void StatsWindow::importClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import answers"), QString(), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    importCsvWithProgress(this, history_.store(), path, [this](bool ok, const QString& message) {
        // Reloaded before the message box opens, so the window behind it already shows the
        // imported answers.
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

void StatsWindow::warn(const QString& title, const QString& text)
{
    // File names and driver texts are shown as they are, never as markup.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace ditmora::stats
