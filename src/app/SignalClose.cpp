#include "app/SignalClose.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ditmora::app {

namespace {

int signalFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignalHandler(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full socket just drops the byte, one
    // is enough.
    [[maybe_unused]] const ssize_t written = ::write(signalFds[0], &byte, 1);
}

}  // namespace

SignalCatcher::SignalCatcher()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalFds) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
}

SignalCatcher::~SignalCatcher()
{
    if (signalFds[0] < 0)
        return;
    for (int sig : kSignals)
        ::signal(sig, SIG_DFL);
    ::close(signalFds[0]);
    ::close(signalFds[1]);
    signalFds[0] = signalFds[1] = -1;
}

int SignalCatcher::readEnd() const
{
    return signalFds[1];
}

SignalClose::SignalClose(const SignalCatcher& catcher, std::function<void()> close, QObject* parent)
    : QObject(parent), readEnd_(catcher.readEnd()), close_(std::move(close))
{
    if (readEnd_ < 0)
        return;
    // A byte already waiting makes the socket readable at once, so a signal
    // caught before now is handled at the event loop's first turn.
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::onSignal);
}

void SignalClose::onSignal()
{
    char buffer[16];
    while (::read(readEnd_, buffer, sizeof buffer) > 0) {
    }
    if (close_)
        close_();
}

}  // namespace ditmora::app
