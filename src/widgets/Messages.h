#pragma once

#include <QString>

class QWidget;

namespace ditmora::ui {

// A modal message box with one fixed sentence. The text is shown as plain text:
// it may carry a file name or a system error text.
void showMessage(QWidget* parent, const QString& text);

}  // namespace ditmora::ui
