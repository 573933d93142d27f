#pragma once

#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace ditmora::ui {

// A label that shows a result (the score, the verdict, the status line, the big
// display) is read as "<what it is>: <what it shows>", so that a screen reader
// says "Score: 3/4" rather than a bare "3/4". The label keeps announcing each new
// text (Qt sends a name change on every setText of a label without a fixed name,
// so any accessible name set before is cleared).
// `role` is QAccessible::Role; StaticText when left out.
void markResultArea(QLabel* label, const QString& what, int role = -1);

// A label that acts as a link: read as a link, reachable by Tab, and activated by
// Enter or Space as a click activates it.
void markKeyboardLink(QLabel* label, std::function<void()> activate);

}  // namespace ditmora::ui
