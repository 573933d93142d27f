#include "keying/SerialKey.h"

#include <QThread>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace ditmora::keying {

namespace {

constexpr std::chrono::microseconds kPollInterval{1000};
// Behind by more than this (the machine stalled), polling starts afresh from
// now instead of catching up with a burst of reads.
constexpr std::chrono::milliseconds kGiveUpCatchingUp{20};

}  // namespace

LinePoller::LinePoller(ModemLines& lines, std::function<std::int64_t()> clock)
    : lines_(lines), clock_(std::move(clock))
{
}

bool LinePoller::poll(std::vector<ContactChange>& changes)
{
    const std::optional<LineState> now = lines_.read();
    LineState state;
    if (now)
        state = *now;  // gone: every contact opens, so no key stays down
    else
        error_ = lines_.error();
    // The clock is read only for a change: polled every millisecond, it would
    // otherwise take the mixer's lock a thousand times a second for nothing.
    if (state.dsr != last_.dsr || state.cts != last_.cts) {
        const std::int64_t frame = clock_ ? clock_() : 0;
        if (state.dsr != last_.dsr)
            changes.push_back({Contact::Dit, state.dsr, frame});
        if (state.cts != last_.cts)
            changes.push_back({Contact::Dah, state.cts, frame});
    }
    last_ = state;
    return now.has_value();
}

SerialKey::SerialKey(std::unique_ptr<ModemLines> lines, std::function<std::int64_t()> clock, Sink sink,
                     QObject* parent)
    : QObject(parent), lines_(std::move(lines)), clock_(std::move(clock)), sink_(std::move(sink))
{
}

SerialKey::~SerialKey()
{
    stop();
}

void SerialKey::deliver(const std::vector<ContactChange>& changes)
{
    if (sink_) {
        for (const ContactChange& c : changes)
            sink_(c);
    }
}

void SerialKey::pollUntilStopped(LinePoller& poller)
{
    std::vector<ContactChange> changes;
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested_.load()) {
        changes.clear();
        const bool alive = poller.poll(changes);
        deliver(changes);
        if (!alive) {
            lines_->close();
            polling_ = false;
            emit lost(QString::fromStdString(poller.error()));
            return;
        }
        next += kPollInterval;
        const auto now = std::chrono::steady_clock::now();
        if (next < now - kGiveUpCatchingUp)
            next = now;
        std::this_thread::sleep_until(next);
    }
    // Stopped by the program: whatever was closed opens, the key is no longer read.
    lines_->close();
    changes.clear();
    poller.poll(changes);
    deliver(changes);
    polling_ = false;
}

QString SerialKey::start(const QString& portName)
{
    stop();
    stopRequested_ = false;
    // The polling thread holds its own share of the promise: it may still be
    // inside set_value() when this function has returned and its frame is gone.
    auto opened = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = opened->get_future();
    const std::string name = portName.toStdString();
    thread_.reset(QThread::create([this, name, opened] {
        const std::string error = lines_->open(name);
        if (!error.empty()) {
            opened->set_value(error);
            return;
        }
        LinePoller poller(*lines_, clock_);
        polling_ = true;
        opened->set_value({});
        pollUntilStopped(poller);
    }));
    thread_->setObjectName("SerialKey");
    thread_->start(QThread::TimeCriticalPriority);
    const std::string error = result.get();
    if (!error.empty()) {
        thread_->wait();
        thread_.reset();
    }
    return QString::fromStdString(error);
}

void SerialKey::stop()
{
    if (!thread_)
        return;
    stopRequested_ = true;
    thread_->wait();
    thread_.reset();
}

bool SerialKey::running() const
{
    return polling_.load();
}

}  // namespace ditmora::keying
