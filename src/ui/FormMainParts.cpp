/*
 * Builds the main window's controls and measures the widths they need. Each factory makes its
 * widget through named, so the widget carries its objectName, then sets its range, value or
 * caption and returns it for the caller to place. The font helpers take a QFont by value and
 * return a changed copy, so the caller's font is untouched. The width functions ask the widget's
 * own style and font metrics, so their results follow the style and font in use.
 */
#include "ui/FormMainParts.h"

#include "widgets/WinQColor.h"
#include "widgets/Contrast.h"
#include "widgets/FitLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace ditmora::ui::parts {

QSpinBox* spinBox(const char* name, int min, int max, int value)
{
    auto* box = named<QSpinBox>(name);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

QSlider* slider(const char* name, int min, int max, int value)
{
    auto* s = named<QSlider>(name, Qt::Horizontal);
    s->setRange(min, max);
    s->setValue(value);
    // A page step of 1 makes Page Up/Down and clicks in the groove move the slider by one value,
    // as the arrow keys do.
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    // Short enough for the panel's sound column, long enough to set by mouse.
    s->setMinimumWidth(s->sizeHint().width());
    return s;
}

QCheckBox* checkBox(const char* name, const QString& caption, bool checked, const QString& hint)
{
    auto* box = named<QCheckBox>(name, caption);
    box->setChecked(checked);
    // An empty hint sets no tooltip at all.
    if (!hint.isEmpty())
        box->setToolTip(hint);
    return box;
}

QWidget* panelColumn(std::initializer_list<QWidget*> boxes)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* box : boxes)
        layout->addWidget(box);
    // The stretch after the boxes keeps them packed at the top, and any extra height the column
    // gets collects below them.
    layout->addStretch(1);
    return column;
}

QFont underlined(QFont font)
{
    font.setUnderline(true);
    return font;
}

QFont boldPixels(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

void narrowToCaption(QPushButton* button)
{
    // Twice the frame width, one for each side.
    const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // Example: a 40 px caption, no icon and a 2 px frame give 40 + 0 + 4 + 12 = 56 px; a 16 px
    // icon adds 16 + 4 = 20 px more.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + icon + frame + 12);
}

int widestCaption(const QLabel* label, std::initializer_list<QString> captions)
{
    int widest = 0;
    for (const QString& caption : captions)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(caption));
    return widest;
}

int groupTitleWidth(QGroupBox* box, const QString& title)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = title;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // right() + 1 is the first pixel past the title, and adding left() repeats the left margin on
    // the right; a label spanning 8 to 67 gives 68 + 8 = 76.
    return label.right() + 1 + label.left();
}

QLabel* darkPanel(const char* name, const QString& caption, int pixels)
{
    // Typed answers can be longer than the panel: they are drawn smaller, whole.
    QLabel* panel = named<FitLabel>(name, caption);
    // Plain text, so a typed answer with markup characters shows as typed rather than being read
    // as rich text.
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setFont(boldPixels(panel->font(), pixels));
    // A high-contrast desktop's own pair replaces the green and yellow.
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, ownOrDesktop(toQColor(0x004000), QPalette::Window));
    p.setColor(QPalette::WindowText, ownOrDesktop(toQColor(0x00FFFF), QPalette::WindowText));
    panel->setPalette(p);
    return panel;
}

}  // namespace ditmora::ui::parts
