#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace ditmora::app {

// Catches SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal)
// from the moment it exists, before any window or application object: a signal
// that arrives while the program is still starting is held, never lost to the
// default action that would end the program unsaved. The handler only writes a
// byte into a socket; a SignalClose reads it on the GUI thread.
class SignalCatcher {
public:
    SignalCatcher();
    ~SignalCatcher();
    SignalCatcher(const SignalCatcher&) = delete;
    SignalCatcher& operator=(const SignalCatcher&) = delete;

    // The end of the socket that becomes readable on a signal; -1 when it could
    // not be made (the signals then keep their default action).
    int readEnd() const;
};

// Turns the caught signals into an orderly close on the GUI thread, so the
// program shuts down exactly as when its window is closed, settings saved. A
// signal caught before it existed is handled as soon as the event loop runs.
// Needs the application object.
class SignalClose : public QObject {
    Q_OBJECT
public:
    SignalClose(const SignalCatcher& catcher, std::function<void()> close, QObject* parent = nullptr);

private:
    void onSignal();

    int readEnd_;
    std::function<void()> close_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ditmora::app
