#pragma once

#include "stats/HistoryFigures.h"

#include <QWidget>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ditmora::stats {

class LearnerHistory;

// The learner's statistics: per character (a sortable table and a bar chart,
// weakest first), the confusions, and the progress over sittings; filtered by
// kind and period. Exports and imports the answers as CSV and resets the
// history on request.
class StatsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatsWindow(LearnerHistory& history, QWidget* parent = nullptr);

    // Reads the history again (what was recorded since is written first).
    void reload();
    // Shows the figures of the filters now chosen.
    void applyFilters();

    // Without dialogs, for the buttons and for tests: false with a reason.
    bool exportTo(const QString& path, QString* error) const;
    bool importFrom(const QString& path, QString* error);
    bool resetHistory(QString* error);

    const HistoryFigures& figures() const { return figures_; }

    // The controls, named as their objectName.
    QComboBox* ComboKind = nullptr;
    QComboBox* ComboPeriod = nullptr;
    QPushButton* BtnExportCsv = nullptr;
    QPushButton* BtnImportCsv = nullptr;
    QPushButton* BtnResetHistory = nullptr;
    QLabel* LabelSummary = nullptr;
    QLabel* LabelProblem = nullptr;
    QTabWidget* TabsStats = nullptr;
    QTableWidget* TableCharacters = nullptr;
    QTableWidget* TableConfusions = nullptr;
    QChartView* ChartCharacters = nullptr;
    QChartView* ChartProgress = nullptr;

private:
    void build();
    void showProblem(const QString& text);
    void fillCharacterTable();
    void fillConfusionTable();
    void exportClicked();
    void importClicked();
    void resetClicked();
    void warn(const QString& title, const QString& text);
    HistoryFilter currentFilter() const;

    LearnerHistory& history_;
    std::vector<HistoryRow> rows_;
    HistoryFigures figures_;
    QChart* characterChart_ = nullptr;
    QChart* progressChart_ = nullptr;
};

}  // namespace ditmora::stats
