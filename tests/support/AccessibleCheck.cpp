#include "support/AccessibleCheck.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace ditmora::test {

namespace {

bool actedOn(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

bool showsResult(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Graphic:
    case QAccessible::StatusBar:
    case QAccessible::ProgressBar:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Document:
        return true;
    default:
        return false;
    }
}

// Elements whose children are their own content (cells, entries, a spin box's
// editor): named by what they hold, not checked one by one.
bool leaf(QAccessible::Role role)
{
    return role != QAccessible::MenuBar && role != QAccessible::PopupMenu && (actedOn(role) || showsResult(role));
}

QString describe(QAccessibleInterface* iface)
{
    QObject* o = iface->object();
    QString name = o ? o->objectName() : QString();
    if (name.isEmpty() && o)
        name = QString::fromLatin1(o->metaObject()->className());
    return QStringLiteral("%1 (role %2)").arg(name).arg(int(iface->role()), 0, 16);
}

void walk(QAccessibleInterface* iface, QStringList& unnamed, int depth)
{
    if (!iface || depth > 64 || iface->state().invisible)
        return;
    if (auto* w = qobject_cast<QWidget*>(iface->object()); w && !w->isVisible())
        return;
    const QAccessible::Role role = iface->role();
    if ((actedOn(role) || showsResult(role)) && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(iface);
    if (leaf(role))
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), unnamed, depth + 1);
}

QAccessible::Role roleOf(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->role() : QAccessible::NoRole;
}

// The widgets a keyboard user must be able to reach with Tab.
QList<QWidget*> controls(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != window || qobject_cast<QMenuBar*>(w))
            continue;
        // Parts of a composite control (a spin box's editor, a view's viewport)
        // are reached through the control itself.
        if (w->focusProxy() || (w->parentWidget() && leaf(roleOf(w->parentWidget()))))
            continue;
        if (actedOn(roleOf(w)))
            found << w;
    }
    return found;
}

QString nameOf(QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The widgets Tab visits, starting from wherever the focus is.
QList<QWidget*> tabVisits(QWidget* window)
{
    window->activateWindow();
    QTest::qWaitForWindowActive(window);
    // A window with a parent window counts as active with it (shared activation)
    // before the platform has made it the active one: wait for that too, or the
    // keys would still go to the parent.
    for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i)
        QTest::qWait(20);
    QList<QWidget*> visited;
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window) {
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    QWidget* first = QApplication::focusWidget();
    if (!first)
        return visited;
    for (int i = 0; i < 1000; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (!now || (i > 0 && now == first))
            break;
        if (now->focusProxy())
            now = now->focusProxy();
        visited << now;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return visited;
}

}  // namespace

QStringList unnamedElements(QWidget* window)
{
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), unnamed, 0);
    return unnamed;
}

QStringList tabChain(QWidget* window)
{
    QStringList names;
    for (QWidget* w : tabVisits(window))
        names << nameOf(w);
    return names;
}

QStringList focusChainFaults(QWidget* window)
{
    QStringList faults;
    const QList<QWidget*> visited = tabVisits(window);
    QSet<QWidget*> reached;
    for (QWidget* w : visited) {
        // Focus inside a composite control counts for the control.
        for (QWidget* p = w; p && p != window; p = p->parentWidget())
            reached.insert(p);
        if (!w->isVisible() || !w->isEnabled())
            faults << QStringLiteral("Tab reaches hidden or disabled %1").arg(nameOf(w));
    }
    for (QWidget* w : controls(window)) {
        if (reached.contains(w))
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->autoExclusive()) {
            bool groupReached = false;
            for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                groupReached = groupReached || reached.contains(other);
            if (groupReached)
                continue;
        }
        faults << QStringLiteral("Tab skips %1").arg(nameOf(w));
    }
    return faults;
}

AccessibleEventLog::AccessibleEventLog()
{
    entries_.clear();
    previous_ = QAccessible::installUpdateHandler(&AccessibleEventLog::handler);
    QAccessible::setActive(true);
}

AccessibleEventLog::~AccessibleEventLog()
{
    QAccessible::installUpdateHandler(previous_);
}

void AccessibleEventLog::handler(QAccessibleEvent* event)
{
    entries_.push_back({event->object(), event->type()});
}

bool AccessibleEventLog::saw(QObject* object, std::initializer_list<QAccessible::Event> types) const
{
    for (const Entry& e : entries_)
        for (QObject* o = e.object; o; o = o->parent())
            if (o == object && std::find(types.begin(), types.end(), e.type) != types.end())
                return true;
    return false;
}

void expectAccessible(QWidget* window)
{
    const QStringList unnamed = unnamedElements(window);
    EXPECT_TRUE(unnamed.isEmpty()) << "elements without a name in " << nameOf(window).toStdString() << ":\n  "
                                   << unnamed.join(QStringLiteral("\n  ")).toStdString();
    const QStringList faults = focusChainFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << "keyboard focus faults in " << nameOf(window).toStdString() << ":\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace ditmora::test
