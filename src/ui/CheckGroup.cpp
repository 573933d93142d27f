#include "ui/CheckGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTextDocument>

namespace ditmora::ui {

CheckGroup::CheckGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent), grid_(new QGridLayout(this))
{
    QFont itemFont = font();
    itemFont.setPixelSize(16);
    itemFont.setBold(true);
    setFont(itemFont);
    grid_->setContentsMargins(6, 2, 6, 2);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(0);
    grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QCheckBox* CheckGroup::item(int i) const
{
    return i >= 0 && i < count() ? boxes_[i] : nullptr;
}

QString CheckGroup::itemText(int i) const
{
    return i >= 0 && i < count() ? texts_[i] : QString();
}

QString CheckGroup::itemHint(int i) const
{
    return i >= 0 && i < count() ? hints_[i] : QString();
}

bool CheckGroup::isItemChecked(int i) const
{
    const QCheckBox* box = item(i);
    return box && box->isChecked();
}

void CheckGroup::setItemChecked(int i, bool checked)
{
    // setChecked emits toggled but never clicked, and only clicked is wired.
    if (QCheckBox* box = item(i))
        box->setChecked(checked);
}

void CheckGroup::addItem(const QString& text, const QString& caption, const QString& hint)
{
    const int index = count();
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QStringLiteral("%1Item%2").arg(objectName()).arg(index));
    if (!hint.isEmpty()) {
        // A hint may come from the settings file: never let it be read as markup.
        box->setToolTip(Qt::mightBeRichText(hint) ? Qt::convertFromPlainText(hint) : hint);
    }
    connect(box, &QCheckBox::clicked, this, [this, index] { emit itemClicked(index); });
    grid_->addWidget(box, index / kColumns, index % kColumns);
    boxes_.append(box);
    texts_.append(text);
    hints_.append(hint);
}

void CheckGroup::clearItems()
{
    // A group may be rebuilt from the click handler of one of its own boxes, so
    // the boxes go once control is back in the event loop.
    for (QCheckBox* box : std::as_const(boxes_)) {
        grid_->removeWidget(box);
        box->hide();
        box->disconnect(this);
        box->deleteLater();
    }
    boxes_.clear();
    texts_.clear();
    hints_.clear();
}

}  // namespace ditmora::ui
