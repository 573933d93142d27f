#include "ui/FormMainColumns.h"

#include <QBoxLayout>
#include <QEvent>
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
    if (QWidget* content = page_.parentWidget())
        content->installEventFilter(this);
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
    for (const Column& c : columns_)
        widths.push_back(c.widget->minimumSizeHint().width());
    const QMargins margins = page_.contentsMargins();
    const int room = scroll_.width() - margins.left() - margins.right();
    const int oneRow = std::accumulate(widths.begin(), widths.end(), 0) + spacing_ * (int(widths.size()) - 1);
    // Columns in rows are taller than the panel, and the scroll bar beside them
    // takes its width from the room.
    const std::vector<int> perRow = oneRow <= room
        ? std::vector<int>{int(widths.size())}
        : ColumnRows(widths, spacing_, room - scroll_.verticalScrollBar()->sizeHint().width());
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
            row->addWidget(columns_[next].widget, columns_[next].stretch, Qt::AlignTop);
        page_.insertLayout(int(rows_.size()), row);
        rows_.push_back(row);
    }
    perRow_ = perRow;
}

}  // namespace ditmora::ui
