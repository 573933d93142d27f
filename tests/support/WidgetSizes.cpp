/*
 * Checks that the control panel shows every control whole. expectPanelFits first requires that the
 * panel's scroll area shows no scroll bar and that every visible descendant lies inside its
 * viewport. It then hands the panel to expectNothingSqueezed, which compares each visible
 * control's actual width with neededWidth. neededWidth picks a width by widget kind, so a control
 * is judged by what it shows rather than by the style's preferred size. Both checkers process
 * pending events first, so sizes are read after layouts settle.
 */
#include "support/WidgetSizes.h"

#include "ui/FormMain.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

namespace ditmora::test {

// The branches are tried in order: a group box or push button would otherwise reach the layout or
// size-hint cases below and be judged wrongly.
int neededWidth(QWidget* w)
{
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        // The option is filled the way the box paints itself, so the style places the label as
        // drawn; right() + 1 turns QRect's inclusive right edge into a width from the box's left
        // edge, title indent included.
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box).right() + 1;
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // The 4 pixels between icon and caption count only when an icon is set: a 16-pixel icon
        // adds 20.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // The frame is counted once on each side.
        const int frame = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return button->fontMetrics().horizontalAdvance(button->text()) + icon + frame;
    }
    // Entries and scroll areas scroll what they hold, so their minimum hint is the real need.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractScrollArea*>(w))
        return w->minimumSizeHint().width();
    // A laid-out container needs no width of its own, because each of its children is judged on
    // its own.
    if (w->layout())
        return 0;
    return w->sizeHint().width();
}

int expectNothingSqueezed(QWidget* window, QWidget* area, const char* state)
{
    QCoreApplication::processEvents();
    int judged = 0;
    for (QWidget* w : area->findChildren<QWidget*>()) {
        // Skips hidden widgets, Qt's internal parts ("qt_" names), widgets that ignore their
        // horizontal hint and widgets with no valid hint.
        if (!w->isVisibleTo(window) || w->objectName().startsWith("qt_") ||
            w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored || !w->sizeHint().isValid())
            continue;
        QString name = w->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(w->metaObject()->className()) + " in " + w->parentWidget()->objectName();
        EXPECT_GE(w->width(), neededWidth(w)) << state << ", font " << QApplication::font().toString().toStdString()
                                              << ": " << name.toStdString();
        // The count lets a caller tell a passing check from one that judged nothing.
        ++judged;
    }
    return judged;
}

void expectPanelFits(ui::FormMain& form, const char* state)
{
    QCoreApplication::processEvents();
    auto* scroll = form.findChild<QScrollArea*>("PanelScroll");
    // ASSERT in a void function returns at once, so the code below never runs on a form without
    // the scroll area.
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << state << ": horizontal scroll bar";
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << state << ": vertical scroll bar";
    const QRect shown = scroll->viewport()->rect();
    for (QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
        // Children of Qt's internal parts are skipped along with the parts themselves.
        if (!w->isVisibleTo(&form) || w->objectName().startsWith("qt_") || w->parentWidget()->objectName().startsWith("qt_"))
            continue;
        // The widget's origin is mapped into viewport coordinates, the same frame as `shown`,
        // whose origin is 0,0.
        const QRect rect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(shown.contains(rect)) << state << ": " << w->objectName().toStdString() << " ("
                                          << w->metaObject()->className() << ") at " << rect.x() << "," << rect.y()
                                          << " " << rect.width() << "x" << rect.height() << " outside " << shown.width()
                                          << "x" << shown.height();
    }
    // The form is the window against which visibility is judged.
    expectNothingSqueezed(&form, form.PanelMain, state);
}

}  // namespace ditmora::test
