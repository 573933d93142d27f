#pragma once

class QUrl;
class QWidget;

namespace ditmora::ui {

// Hands target to the desktop's handler for it (browser, mail program). A target
// that is empty or that nothing can open is passed over in silence: these links
// are a convenience, never worth an error message.
void openQuietly(const QUrl& target);

// Places a window in the middle of its screen.
void centreOnScreen(QWidget& window);

}  // namespace ditmora::ui
