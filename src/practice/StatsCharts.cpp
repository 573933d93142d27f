#include "practice/StatsCharts.h"

#include "widgets/Contrast.h"

#include <QCoreApplication>
#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFont>
#include <QLineSeries>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>

namespace ditmora::stats {

namespace {

void clearChart(QChart& chart, const QWidget& styleFrom)
{
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    // The chart follows the desktop: its high-contrast theme on a high-contrast
    // palette, dark on a dark one, light otherwise.
    const QPalette& palette = styleFrom.palette();
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    const QChart::ChartTheme theme = ui::isHighContrast(palette) ? QChart::ChartThemeHighContrast
        : dark                                                   ? QChart::ChartThemeDark
                                                                 : QChart::ChartThemeLight;
    if (chart.theme() != theme)
        chart.setTheme(theme);
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.legend()->setVisible(true);
    chart.legend()->setAlignment(Qt::AlignBottom);
}

}  // namespace

void fillCharacterChart(QChart& chart, const HistoryFigures& figures, const QWidget& styleFrom)
{
    clearChart(chart, styleFrom);
    chart.setTitle(QObject::tr("Accuracy per character, weakest first"));
    // Bars across, one row per character: a label per bar stays readable where a
    // row of thirty narrow columns would elide them. The category axis counts
    // from the bottom, so the weakest is added last to stand on top.
    auto* set = new QBarSet(QObject::tr("Accuracy %"));
    QStringList labels;
    const int shown = std::min<int>(kChartCharacters, int(figures.characters.size()));
    for (int i = shown - 1; i >= 0; --i) {
        const CharFigure& f = figures.characters[std::size_t(i)];
        *set << 100.0 * f.accuracy();
        labels << QString(f.ch);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    chart.addSeries(series);
    auto* characters = new QBarCategoryAxis;
    characters->append(labels);
    QFont small = characters->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    characters->setLabelsFont(small);
    // One character per label: never elided to "...".
    characters->setTruncateLabels(false);
    auto* accuracy = new QValueAxis;
    accuracy->setRange(0, 100);
    accuracy->setLabelFormat(QStringLiteral("%d"));
    chart.addAxis(characters, Qt::AlignLeft);
    chart.addAxis(accuracy, Qt::AlignBottom);
    series->attachAxis(characters);
    series->attachAxis(accuracy);
}

QString timeAxisFormat(qint64 firstMs, qint64 lastMs)
{
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(firstMs);
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(std::max(firstMs, lastMs));
    if (first.date() == last.date())
        return QStringLiteral("HH:mm");
    if (first.date().year() != last.date().year())
        return first.daysTo(last) > 90 ? QCoreApplication::translate("StatsCharts", "MMM yyyy") : QCoreApplication::translate("StatsCharts", "d MMM yyyy");
    return first.daysTo(last) > 3 ? QCoreApplication::translate("StatsCharts", "d MMM") : QCoreApplication::translate("StatsCharts", "d MMM HH:mm");
}

void fillProgressChart(QChart& chart, const HistoryFigures& figures, const QWidget& styleFrom)
{
    clearChart(chart, styleFrom);
    // A long history is drawn a stretch of time per point: the title says which.
    const qint64 day = 24LL * 3600 * 1000;
    const qint64 step = figures.progressStepMs;
    chart.setTitle(step == 0        ? QObject::tr("Accuracy and answer time per sitting")
                       : step < day ? QObject::tr("Accuracy and answer time per hour")
                       : step == day ? QObject::tr("Accuracy and answer time per day")
                       : step == 7 * day ? QObject::tr("Accuracy and answer time per week")
                                         : QObject::tr("Accuracy and answer time per %1 days").arg(step / day));
    auto* accuracy = new QLineSeries;
    accuracy->setName(QObject::tr("Accuracy %"));
    auto* time = new QLineSeries;
    time->setName(QObject::tr("Median answer time (s)"));
    QList<QPointF> accuracyPoints;
    QList<QPointF> timePoints;
    double slowest = 1.0;
    for (const SittingPoint& p : figures.progress) {
        // A point of several sittings stands in the middle of them.
        const double at = double(p.startMs) + double(p.lastStartMs - p.startMs) / 2.0;
        accuracyPoints.append(QPointF(at, 100.0 * p.accuracy));
        if (p.medianMs >= 0) {
            timePoints.append(QPointF(at, p.medianMs / 1000.0));
            slowest = std::max(slowest, p.medianMs / 1000.0);
        }
    }
    // A line needs two points: markers show a single sitting, and every point
    // of a short history.
    const bool markers = figures.progress.size() <= 60;
    accuracy->setPointsVisible(markers);
    time->setPointsVisible(markers);
    // replace(): one update for the whole series, not one per point.
    accuracy->replace(accuracyPoints);
    time->replace(timePoints);
    chart.addSeries(accuracy);
    chart.addSeries(time);

    auto* x = new QDateTimeAxis;
    x->setTitleText(QObject::tr("Started"));
    if (!figures.progress.empty()) {
        const qint64 first = figures.progress.front().startMs;
        const qint64 last = std::max(first, figures.progress.back().lastStartMs);
        // A margin on either side, so the first and last points are not drawn on
        // the frame; a single sitting gets an hour either side.
        const qint64 margin = std::max<qint64>((last - first) / 30, last == first ? 3600000 : 60000);
        x->setRange(QDateTime::fromMSecsSinceEpoch(first - margin), QDateTime::fromMSecsSinceEpoch(last + margin));
        x->setFormat(timeAxisFormat(first - margin, last + margin));
    } else {
        x->setFormat(QStringLiteral("d MMM"));
    }
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QObject::tr("Accuracy %"));
    auto* seconds = new QValueAxis;
    seconds->setRange(0, slowest * 1.1);
    seconds->applyNiceNumbers();
    seconds->setTitleText(QObject::tr("Seconds"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    chart.addAxis(seconds, Qt::AlignRight);
    accuracy->attachAxis(x);
    accuracy->attachAxis(y);
    time->attachAxis(x);
    time->attachAxis(seconds);
}

}  // namespace ditmora::stats
