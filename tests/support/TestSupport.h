#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <functional>

class QTimer;

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::test {

// Shows the window and waits for its start-up sequence (settings included) to
// finish, so that what a test sets afterwards is not overwritten by it.
bool showStarted(ui::FormMain& form);

// Runs the event loop until the condition holds or the time limit passes.
// Generous limits keep the tests steady on a loaded machine.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);

// While it lives, closes every modal dialog that opens (message boxes, file
// dialogs) and records the text of each message box. The program's modal loops
// keep running timers, so this works from inside a running playback too.
class ModalWatcher : public QObject {
public:
    ModalWatcher();
    ~ModalWatcher() override;
    const QStringList& texts() const { return texts_; }

private:
    void check();

    QTimer* timer_;
    QStringList texts_;
};

// The path of the program as built, next to the tests' folder (or in
// $DITMORA_TEST_BINARY_DIR); empty when it is not there.
QString programBinary();

// Calls `action` from the event loop after `ms` milliseconds; used to press a
// button while a handler of the window is still running.
void later(int ms, std::function<void()> action);

}  // namespace ditmora::test
