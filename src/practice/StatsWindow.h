#pragma once

#include "stats/HistoryFigures.h"

#include <QWidget>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace ditmora::stats {

class FiguresReading;
class LearnerHistory;

// The learner's statistics: what to practise next (the course's lesson and
// best scores, the weakest characters with a drill of them), per character (a
// sortable table and a bar chart, weakest first), the confusions, the progress
// over time and the sittings; filtered by kind and period. Exports and imports
// the answers as CSV, removes one sitting or the whole history on request.
//
// The figures are read on a thread of their own: the window opens at once and
// stays responsive on any size of history (or a file another program holds
// locked), and shows them when they are read. While it is open it follows the
// history: a sitting that ends shows up.
class StatsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatsWindow(LearnerHistory& history, QWidget* parent = nullptr);
    ~StatsWindow() override;

    // Reads the history again (what was recorded since is written first).
    void reload();
    // Shows the figures of the filters now chosen (read again from the file).
    void applyFilters();
    // For tests and benchmarks: waits until the figures asked for are shown;
    // false when that took longer than `timeoutMs`.
    bool waitForFigures(int timeoutMs = 20000);
    bool reading() const;

    // Without dialogs, for the buttons and for tests: false with a reason.
    bool exportTo(const QString& path, QString* error) const;
    bool importFrom(const QString& path, QString* error);
    bool resetHistory(QString* error);
    bool removeSitting(qint64 sittingId, QString* error);

    const HistoryFigures& figures() const { return figures_; }

    // The controls, named as their objectName.
    QComboBox* ComboKind = nullptr;
    QComboBox* ComboPeriod = nullptr;
    QPushButton* BtnExportCsv = nullptr;
    QPushButton* BtnImportCsv = nullptr;
    QPushButton* BtnResetHistory = nullptr;
    QLabel* LabelNext = nullptr;
    QPushButton* BtnDrillWeak = nullptr;
    QLabel* LabelSummary = nullptr;
    QLabel* LabelProblem = nullptr;
    QTabWidget* TabsStats = nullptr;
    QTableWidget* TableCharacters = nullptr;
    QTableWidget* TableConfusions = nullptr;
    QTableWidget* TableSittings = nullptr;
    QTableWidget* TableLessons = nullptr;
    QPushButton* BtnRemoveSitting = nullptr;
    QChartView* ChartCharacters = nullptr;
    QChartView* ChartProgress = nullptr;

signals:
    // The learner asked to drill these characters (the weakest).
    void drillRequested(const QString& characters);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QHBoxLayout* buildFilters();
    QTabWidget* buildTabs();
    void connectControls();
    QWidget* buildSittingsPage();
    void showProblem(const QString& text);
    void showFigures(bool ok, HistoryFigures& figures, const QString& problem);
    void fillCharacterTable();
    void fillConfusionTable();
    void fillSittingTable();
    void fillLessonTable();
    void fillNextSteps();
    void exportClicked();
    void importClicked();
    void resetClicked();
    void removeClicked();
    void warn(const QString& title, const QString& text);
    HistoryFilter currentFilter() const;

    LearnerHistory& history_;
    FiguresReading* reading_ = nullptr;
    QTimer* refresh_ = nullptr;  // gathers the ends of sittings into one read
    bool stale_ = true;          // the history changed while the window was hidden
    HistoryFigures figures_;
    QString readProblem_;
    QChart* characterChart_ = nullptr;
    QChart* progressChart_ = nullptr;
};

}  // namespace ditmora::stats
