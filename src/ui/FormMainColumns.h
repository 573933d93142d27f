#pragma once

#include <QObject>
#include <Qt>

#include <vector>

class QBoxLayout;
class QScrollArea;
class QWidget;

namespace ditmora::ui {

// How many of the columns, `widths` wide each and `spacing` apart, go in each
// row of `available` pixels: as many as fit, in their order, at least one a row.
std::vector<int> ColumnRows(const std::vector<int>& widths, int spacing, int available);

// The control panel's columns: side by side while the panel is wide enough for
// them all, wrapped into rows below each other when it is not (a small screen,
// a large scale factor), so the panel scrolls up and down as a page does
// instead of sideways. Only when a single column is wider than the panel does
// it scroll sideways too.
class ColumnFlow : public QObject {
public:
    struct Column {
        QWidget* widget;
        int stretch;
        Qt::Alignment alignment = Qt::AlignTop;
    };
    // Lays the columns out at the top of `page`, a layout inside the scroll
    // area's widget (the widget's own, or a group's further in); what lies
    // beside the page in the scroll area (margins, frames) is kept clear.
    ColumnFlow(QScrollArea& scroll, QBoxLayout& page, int spacing, std::vector<Column> columns);

    int rowCount() const { return int(rows_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    void build(const std::vector<int>& perRow);

    QScrollArea& scroll_;
    QBoxLayout& page_;
    const int spacing_;
    const std::vector<Column> columns_;
    std::vector<QBoxLayout*> rows_;
    std::vector<int> perRow_;
};

}  // namespace ditmora::ui
