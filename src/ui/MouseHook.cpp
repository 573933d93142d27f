#include "ui/MouseHook.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QWidget>

namespace ditmora::ui {

namespace {

// Widgets that only lay other widgets out (plain containers, a scroll area and
// its viewport) are part of the surface of the control that holds them.
bool isBareContainer(const QWidget* w)
{
    const QMetaObject* type = w->metaObject();
    return type == &QWidget::staticMetaObject || type == &QScrollArea::staticMetaObject;
}

// A mouse event that a child control left unhandled is passed on to its parents.
// It belongs to `target` only when it was aimed at the target's own surface, not
// at one of the controls on it.
bool aimedAt(QObject* target, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget)
        return true;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    for (QWidget* w = widget->childAt(at); w && w != widget; w = w->parentWidget())
        if (!isBareContainer(w))
            return false;
    return true;
}

class MouseHook : public QObject {
    Q_OBJECT
public:
    MouseHook(QObject* target, QEvent::Type type, std::function<void(QEvent*)> handler)
        : QObject(target), type_(type), handler_(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_ && aimedAt(watched, event))
            handler_(event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> handler_;
};

}  // namespace

void onMouseEvent(QObject* target, QEvent::Type type, std::function<void(QEvent*)> handler)
{
    new MouseHook(target, type, std::move(handler));
}

void removeMouseHooks(QObject* root)
{
    const QList<MouseHook*> hooks = root->findChildren<MouseHook*>();
    qDeleteAll(hooks);
}

}  // namespace ditmora::ui

#include "MouseHook.moc"
