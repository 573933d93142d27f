#pragma once

#include <QAccessible>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QWidget;

namespace ditmora::test {

// What a screen reader finds in a window, read through Qt's accessibility
// interfaces as the AT-SPI bridge reads them.

// Every visible element a user acts on (buttons, boxes, sliders, fields, links,
// menu items) or reads a result from (labels, pictures, lists) that has no name,
// as "objectName (role)".
QStringList unnamedElements(QWidget* window);

// Presses Tab through the window (which must be shown) and returns the
// objectNames of the widgets that took the focus, in order, once round.
QStringList tabChain(QWidget* window);

// Faults of the Tab chain: a visible, enabled control that Tab never reaches
// (a radio button counts as reached when one of its group is: arrows move within
// the group), and a hidden or disabled widget that it does reach.
QStringList focusChainFaults(QWidget* window);

// Records the accessibility events the program sends while it lives, as the
// bridge would get them. Qt hands them on only where the platform has an
// accessibility bridge (not offscreen): check active() first.
class AccessibleEventLog {
public:
    AccessibleEventLog();
    ~AccessibleEventLog();
    static bool active() { return QAccessible::isActive(); }
    // An event of one of `types` about `object` or a part of it (a spin box tells
    // its value through its editor's text).
    bool saw(QObject* object, std::initializer_list<QAccessible::Event> types) const;

private:
    struct Entry {
        QObject* object;
        QAccessible::Event type;
    };
    static void handler(QAccessibleEvent* event);
    static inline std::vector<Entry> entries_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// The one-call check for a window: no unnamed element and no fault in its Tab
// chain. Fails the current test with the lists.
void expectAccessible(QWidget* window);

}  // namespace ditmora::test
