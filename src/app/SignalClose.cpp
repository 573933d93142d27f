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

SignalClose::SignalClose(std::function<void()> close, QObject* parent) : QObject(parent), close_(std::move(close))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalFds) != 0)
        return;
    notifier_ = new QSocketNotifier(signalFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::onSignal);
    struct sigaction action = {};
    action.sa_handler = onSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
}

SignalClose::~SignalClose()
{
    if (signalFds[0] < 0)
        return;
    for (int sig : kSignals)
        ::signal(sig, SIG_DFL);
    delete notifier_;
    ::close(signalFds[0]);
    ::close(signalFds[1]);
    signalFds[0] = signalFds[1] = -1;
}

void SignalClose::onSignal()
{
    char buffer[16];
    while (::read(signalFds[1], buffer, sizeof buffer) > 0) {
    }
    if (close_)
        close_();
}

}  // namespace ditmora::app
