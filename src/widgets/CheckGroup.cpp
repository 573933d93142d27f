#include "widgets/CheckGroup.h"

#include "widgets/ItemCaption.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace ditmora::ui {

CheckGroup::CheckGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent), grid_(new QGridLayout(this))
{
    QFont groupFont = font();
    groupFont.setPixelSize(kItemPixelSize);
    groupFont.setBold(true);
    setFont(groupFont);
    itemFont_ = groupFont;
    grid_->setContentsMargins(6, 2, 6, 2);
    grid_->setHorizontalSpacing(4);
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
    auto* box = new QCheckBox(boundedItemCaption(caption), this);
    box->setFont(itemFont_);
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

void CheckGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    fitItemFont();
}

int CheckGroup::widthNeeded(int pixelSize) const
{
    QFont trial = itemFont_;
    trial.setPixelSize(pixelSize);
    const QFontMetrics now(itemFont_);
    const QFontMetrics metrics(trial);
    std::array<int, kColumns> columns{};
    for (int i = 0; i < count(); ++i) {
        // The caption as drawn: a doubled ampersand shows once.
        const QString shown = boxes_[i]->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        // What the box needs besides its text (indicator, spacing, margins).
        const int overhead = boxes_[i]->sizeHint().width() - now.horizontalAdvance(shown);
        int& column = columns[std::size_t(i % kColumns)];
        column = std::max(column, overhead + metrics.horizontalAdvance(shown));
    }
    int needed = grid_->horizontalSpacing() * (kColumns - 1);
    for (int width : columns)
        needed += width;
    return needed;
}

void CheckGroup::fitItemFont()
{
    const QMargins margins = grid_->contentsMargins();
    const int available = contentsRect().width() - margins.left() - margins.right();
    int size = kItemPixelSize;
    while (size > kSmallestPixelSize && widthNeeded(size) > available)
        --size;
    if (itemFont_.pixelSize() == size)
        return;
    itemFont_.setPixelSize(size);
    for (QCheckBox* box : std::as_const(boxes_))
        box->setFont(itemFont_);
}

}  // namespace ditmora::ui
