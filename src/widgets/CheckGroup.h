#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QCheckBox;
class QGridLayout;

namespace ditmora::ui {

// A titled group of check boxes laid out in rows of a fixed number of columns,
// left to right then top to bottom. Each box carries a text of its own (what the
// item stands for) beside its caption (how it is shown).
//
// itemClicked reports a user's click only: checking a box in code with
// setItemChecked runs no item-click handling.
//
// The title and the items are drawn in a 16 px bold font. When the widest
// captions would not fit their columns at the group's width, the items' font is
// made just small enough that every caption shows whole, rather than cutting
// words off.
class CheckGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kColumns = 11;
    static constexpr int kItemPixelSize = 16;
    static constexpr int kSmallestPixelSize = 9;

    explicit CheckGroup(const QString& title, QWidget* parent = nullptr);

    int count() const { return int(boxes_.size()); }
    QCheckBox* item(int i) const;
    QString itemText(int i) const;
    QString itemHint(int i) const;
    bool isItemChecked(int i) const;
    void setItemChecked(int i, bool checked);

    // An item with the given text, shown with `caption` (cut short when it is
    // very long, see ItemCaption.h); a non-empty hint becomes its tool tip
    // (always shown as plain text).
    void addItem(const QString& text, const QString& caption, const QString& hint);
    void clearItems();
    // Picks the item font for the current items and width; call after adding
    // items (a resize does it by itself).
    void fitItemFont();

signals:
    void itemClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Width the columns need with the items drawn at this pixel size.
    int widthNeeded(int pixelSize) const;

    QGridLayout* grid_;
    QList<QCheckBox*> boxes_;
    QStringList texts_;
    QStringList hints_;
    QFont itemFont_;
};

}  // namespace ditmora::ui
