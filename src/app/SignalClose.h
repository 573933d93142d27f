#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace ditmora::app {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) into
// an orderly close on the GUI thread, so the program shuts down exactly as when
// its window is closed, settings saved. The signal handler only writes a byte
// into a socket; everything else runs from the event loop.
class SignalClose : public QObject {
    Q_OBJECT
public:
    explicit SignalClose(std::function<void()> close, QObject* parent = nullptr);
    ~SignalClose() override;

private:
    void onSignal();

    std::function<void()> close_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ditmora::app
