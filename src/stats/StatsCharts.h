#pragma once

#include "stats/HistoryFigures.h"

class QChart;
class QWidget;

namespace ditmora::stats {

// The charts of the statistics window, drawn from computed figures in the
// desktop's palette (a dark theme gets a dark chart).
void fillCharacterChart(QChart& chart, const HistoryFigures& figures, const QWidget& styleFrom);
void fillProgressChart(QChart& chart, const HistoryFigures& figures, const QWidget& styleFrom);

// How many of the weakest characters the bar chart shows (the table shows all).
inline constexpr int kChartCharacters = 20;

}  // namespace ditmora::stats
