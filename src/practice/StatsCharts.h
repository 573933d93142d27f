#pragma once

#include "stats/HistoryFigures.h"

#include <QString>

class QChart;
class QWidget;

namespace ditmora::stats {

// The charts of the statistics window, drawn from computed figures in the
// desktop's palette (a dark theme gets a dark chart).
void fillCharacterChart(QChart& chart, const HistoryFigures& figures, const QWidget& styleFrom);
void fillProgressChart(QChart& chart, const HistoryFigures& figures, const QWidget& styleFrom);

// The labels of the progress chart's time axis, for sittings from `firstMs` to
// `lastMs`: times of day when they are all on one day, the year when they
// span years, the day and month otherwise.
QString timeAxisFormat(qint64 firstMs, qint64 lastMs);

// How many of the weakest characters the bar chart shows (the table shows all).
inline constexpr int kChartCharacters = 20;

}  // namespace ditmora::stats
