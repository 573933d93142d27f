#include "ui/FormMainColumns.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLayoutItem>
#include <QScrollArea>
#include <QScrollBar>

#include <numeric>

namespace ditmora::ui {

std::vector<int> ColumnRows(const std::vector<int>& widths, int spacing, int available)
{
    std::vector<int> perRow;
    int used = 0;
    for (int width : widths) {
        if (!perRow.empty() && perRow.back() > 0 && used + spacing + width <= available) {
            used += spacing + width;
            ++perRow.back();
        } else {
            perRow.push_back(1);
            used = width;
        }
    }
    return perRow;
}

ColumnFlow::ColumnFlow(QScrollArea& scroll, QBoxLayout& page, int spacing, std::vector<Column> columns)
    : QObject(&scroll), scroll_(scroll), page_(page), spacing_(spacing), columns_(std::move(columns))
{
    build({int(columns_.size())});
    scroll_.installEventFilter(this);
    for (QWidget* watched : {scroll_.widget(), page_.parentWidget()})
        if (watched)
            watched->installEventFilter(this);
}

bool ColumnFlow::eventFilter(QObject* watched, QEvent* event)
{
    // A new width, or columns that now need more or less of it (another group
    // shown, another font).
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        arrange();
    return QObject::eventFilter(watched, event);
}

void ColumnFlow::arrange()
{
    std::vector<int> widths;
    // As a layout takes them: a fixed or a set minimum width counts, not only the hint.
    for (const Column& c : columns_)
        widths.push_back(QWidgetItem(c.widget).minimumSize().width());
    // Everything beside the page's columns across the scroll area's widget:
    // the page's margins and those of the groups around it.
    const QWidget* content = scroll_.widget();
    const QMargins margins = page_.contentsMargins();
    const int beside = content && page_.geometry().isValid()
        ? content->width() - page_.geometry().width() + margins.left() + margins.right()
        : margins.left() + margins.right();
    // The scroll bar beside a panel taller than its place takes its width from
    // the room; columns in rows always make the panel that tall.
    const int scrollBar = scroll_.verticalScrollBar()->sizeHint().width();
    const int room = scroll_.width() - beside;
    const int roomBesideBar = room - scrollBar;
    const int oneRow = std::accumulate(widths.begin(), widths.end(), 0) + spacing_ * (int(widths.size()) - 1);
    const std::vector<int> perRow = oneRow <= (scroll_.verticalScrollBar()->isVisible() ? roomBesideBar : room)
        ? std::vector<int>{int(widths.size())}
        : ColumnRows(widths, spacing_, roomBesideBar);
    if (perRow != perRow_)
        build(perRow);
}

void ColumnFlow::build(const std::vector<int>& perRow)
{
    for (QBoxLayout* row : rows_) {
        for (const Column& c : columns_)
            row->removeWidget(c.widget);
        page_.removeItem(row);
        delete row;
    }
    rows_.clear();
    std::size_t next = 0;
    for (int count : perRow) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spacing_);
        for (int i = 0; i < count && next < columns_.size(); ++i, ++next)
            row->addWidget(columns_[next].widget, columns_[next].stretch, columns_[next].alignment);
        page_.insertLayout(int(rows_.size()), row);
        rows_.push_back(row);
    }
    perRow_ = perRow;
}

}  // namespace ditmora::ui
