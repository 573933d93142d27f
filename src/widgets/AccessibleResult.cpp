#include "widgets/AccessibleResult.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace ditmora::ui {

namespace {

constexpr char kWhatProperty[] = "ditmoraResultName";

class ResultInterface : public QAccessibleWidget {
public:
    ResultInterface(QLabel* label, QAccessible::Role role) : QAccessibleWidget(label, role) {}

    QString text(QAccessible::Text t) const override
    {
        auto* label = static_cast<QLabel*>(widget());
        if (t == QAccessible::Name && role() == QAccessible::Link)
            return label->accessibleName().isEmpty() ? label->text().simplified() : label->accessibleName();
        if (t == QAccessible::Name) {
            const QString what = label->property(kWhatProperty).toString();
            // The big display shows line breaks for layout only.
            const QString shown = label->text().simplified();
            return shown.isEmpty() ? what : what + QStringLiteral(": ") + shown;
        }
        if (t == QAccessible::Value)
            return label->text().simplified();
        return QAccessibleWidget::text(t);
    }
};

// Puts the label's own interface in Qt's cache, where every query (and so the
// AT-SPI bridge) finds it before any built-in one.
void registerInterface(QLabel* label, QAccessible::Role role)
{
    if (QAccessible::Id old = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(label)))
        QAccessible::deleteAccessibleInterface(old);
    QAccessible::registerAccessibleInterface(new ResultInterface(label, role));
}

// The toolkit empties its cache of interfaces when a screen reader (the bridge)
// comes or goes; the marked labels' interfaces are then put back.
class Reregister : public QAccessible::ActivationObserver {
public:
    static Reregister& instance()
    {
        // Never destroyed: the toolkit may call it while the program shuts down.
        static auto* observer = new Reregister;
        return *observer;
    }
    void add(QLabel* label, QAccessible::Role role)
    {
        labels_.removeIf([label](const Marked& m) { return m.label.isNull() || m.label == label; });
        labels_.append({label, role});
        registerInterface(label, role);
    }
    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        for (const Marked& m : std::as_const(labels_))
            if (m.label)
                registerInterface(m.label, m.role);
    }

private:
    Reregister() { QAccessible::installActivationObserver(this); }
    struct Marked {
        QPointer<QLabel> label;
        QAccessible::Role role;
    };
    QList<Marked> labels_;
};

class KeyActivation : public QObject {
public:
    KeyActivation(QLabel* label, std::function<void()> activate) : QObject(label), activate_(std::move(activate)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            activate_();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void()> activate_;
};

}  // namespace

void markResultArea(QLabel* label, const QString& what, int role)
{
    label->setProperty(kWhatProperty, what);
    // A fixed name would silence the announcement of each new text.
    label->setAccessibleName(QString());
    Reregister::instance().add(label, role < 0 ? QAccessible::StaticText : QAccessible::Role(role));
}

void markKeyboardLink(QLabel* label, std::function<void()> activate)
{
    label->setFocusPolicy(Qt::StrongFocus);
    // A dotted frame shows where the keyboard is, in the text's own colour.
    label->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted palette(window-text); }"));
    label->installEventFilter(new KeyActivation(label, std::move(activate)));
    if (label->accessibleName().isEmpty() && label->text().isEmpty())
        label->setAccessibleName(label->toolTip());
    // A link is read by its own text; the role says what it does.
    Reregister::instance().add(label, QAccessible::Link);
}

}  // namespace ditmora::ui
