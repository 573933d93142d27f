#pragma once

#include "keying/KeySource.h"
#include "keying/ModemLines.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace ditmora::keying {

// Turns line readings into contact changes with the usual wiring: dit on DSR,
// dah on CTS (a straight key on either: the straight key source takes both).
// When the port stops answering, every closed contact opens, so a key that was
// down when the cable came out does not stay down.
class LinePoller {
public:
    LinePoller(ModemLines& lines, std::function<std::int64_t()> clock);

    // Appends the changes since the last poll; false (and error()) when the
    // port is gone.
    bool poll(std::vector<ContactChange>& changes);
    std::string error() const { return error_; }

private:
    ModemLines& lines_;
    std::function<std::int64_t()> clock_;
    LineState last_;
    std::string error_;
};

// A serial key polled every millisecond on a thread of its own, on absolute
// deadlines so that a late wake-up does not push every later poll back.
// Changes go to `sink` on that thread, stamped by `clock` (the engine's frame);
// the sink must be safe to call from there. The port is opened, read and
// closed on that thread, as Qt's serial port wants.
class SerialKey : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const ContactChange&)>;

    SerialKey(std::unique_ptr<ModemLines> lines, std::function<std::int64_t()> clock, Sink sink,
              QObject* parent = nullptr);
    ~SerialKey() override;

    // Opens the port and starts polling; the error text when it cannot.
    QString start(const QString& portName);
    void stop();
    bool running() const;

signals:
    // The port stopped answering: polling has ended (the keyboard still works).
    void lost(const QString& message);

private:
    void pollUntilStopped(LinePoller& poller);
    void deliver(const std::vector<ContactChange>& changes);

    std::unique_ptr<ModemLines> lines_;
    std::function<std::int64_t()> clock_;
    Sink sink_;
    // The polling thread; stop() waits for it before it goes.
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> polling_{false};
};

}  // namespace ditmora::keying
