#include "ui/MouseHook.h"

namespace ditmora::ui {

namespace {

class MouseHook : public QObject {
    Q_OBJECT
public:
    MouseHook(QObject* target, QEvent::Type type, std::function<void(QEvent*)> handler)
        : QObject(target), type_(type), handler_(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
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
