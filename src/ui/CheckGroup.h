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
class CheckGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kColumns = 11;

    explicit CheckGroup(const QString& title, QWidget* parent = nullptr);

    int count() const { return int(boxes_.size()); }
    QCheckBox* item(int i) const;
    QString itemText(int i) const;
    QString itemHint(int i) const;
    bool isItemChecked(int i) const;
    void setItemChecked(int i, bool checked);

    // An item with the given text, shown with `caption`; a non-empty hint becomes
    // its tool tip (always shown as plain text).
    void addItem(const QString& text, const QString& caption, const QString& hint);
    void clearItems();

signals:
    void itemClicked(int index);

private:
    QGridLayout* grid_;
    QList<QCheckBox*> boxes_;
    QStringList texts_;
    QStringList hints_;
};

}  // namespace ditmora::ui
