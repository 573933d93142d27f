#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

namespace ditmora::ui {

// Runs a handler for one kind of mouse event on a widget that has no signal for it
// (a click on a label, a double click on a panel or a group box). Only events
// aimed at the widget itself count: one that a control on it left unhandled and
// that Qt passes up to it does not.
void onMouseEvent(QObject* target, QEvent::Type type, std::function<void(QEvent*)> handler);

// Removes every such handler from `root` and the objects below it; the window
// does this before the objects the handlers call into are gone.
void removeMouseHooks(QObject* root);

}  // namespace ditmora::ui
