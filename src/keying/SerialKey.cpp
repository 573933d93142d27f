#include "keying/SerialKey.h"

#include <QThread>
#include <QTimer>

namespace ditmora::keying {

LinePoller::LinePoller(ModemLines& lines, std::function<std::int64_t()> clock)
    : lines_(lines), clock_(std::move(clock))
{
}

bool LinePoller::poll(std::vector<ContactChange>& changes)
{
    const std::optional<LineState> now = lines_.read();
    const std::int64_t frame = clock_ ? clock_() : 0;
    LineState state;
    if (now)
        state = *now;  // gone: every contact opens, so no key stays down
    else
        error_ = lines_.error();
    if (state.dsr != last_.dsr)
        changes.push_back({Contact::Dit, state.dsr, frame});
    if (state.cts != last_.cts)
        changes.push_back({Contact::Dah, state.cts, frame});
    last_ = state;
    return now.has_value();
}

// Lives on the polling thread: the port is opened, read and closed there, as
// Qt's serial port wants.
class SerialKey::Worker : public QObject {
public:
    Worker(SerialKey& owner) : owner_(owner)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, &Worker::tick);
    }

    QString open(const QString& portName)
    {
        const std::string error = owner_.lines_->open(portName.toStdString());
        if (!error.empty())
            return QString::fromStdString(error);
        poller_ = std::make_unique<LinePoller>(*owner_.lines_, owner_.clock_);
        timer_.start();
        tick();
        return {};
    }

    void stop()
    {
        if (!poller_)
            return;
        timer_.stop();
        // Whatever was closed opens now: the key is no longer there.
        if (owner_.sink_) {
            changes_.clear();
            owner_.lines_->close();
            poller_->poll(changes_);
            for (const ContactChange& c : changes_)
                owner_.sink_(c);
        } else {
            owner_.lines_->close();
        }
        poller_.reset();
    }

    bool polling() const { return poller_ != nullptr; }

private:
    void tick()
    {
        if (!poller_)
            return;
        changes_.clear();
        const bool alive = poller_->poll(changes_);
        if (owner_.sink_) {
            for (const ContactChange& c : changes_)
                owner_.sink_(c);
        }
        if (!alive) {
            const QString message = QString::fromStdString(poller_->error());
            timer_.stop();
            owner_.lines_->close();
            poller_.reset();
            emit owner_.lost(message);
        }
    }

    SerialKey& owner_;
    QTimer timer_{this};
    std::unique_ptr<LinePoller> poller_;
    std::vector<ContactChange> changes_;
};

SerialKey::SerialKey(std::unique_ptr<ModemLines> lines, std::function<std::int64_t()> clock, Sink sink,
                     QObject* parent)
    : QObject(parent), lines_(std::move(lines)), clock_(std::move(clock)), sink_(std::move(sink))
{
    thread_ = new QThread(this);
    thread_->setObjectName("SerialKey");
    worker_ = new Worker(*this);
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start(QThread::TimeCriticalPriority);
}

SerialKey::~SerialKey()
{
    stop();
    thread_->quit();
    thread_->wait();
}

QString SerialKey::start(const QString& portName)
{
    QString error;
    QMetaObject::invokeMethod(
        worker_,
        [this, &error, portName] {
            worker_->stop();
            error = worker_->open(portName);
        },
        Qt::BlockingQueuedConnection);
    return error;
}

void SerialKey::stop()
{
    QMetaObject::invokeMethod(worker_, [this] { worker_->stop(); }, Qt::BlockingQueuedConnection);
}

bool SerialKey::running() const
{
    bool polling = false;
    QMetaObject::invokeMethod(worker_, [this, &polling] { polling = worker_->polling(); },
                              Qt::BlockingQueuedConnection);
    return polling;
}

}  // namespace ditmora::keying
