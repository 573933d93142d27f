#include "keying/ModemLines.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace ditmora::keying {

namespace {

std::string devicePathOf(const std::string& portName)
{
    if (!portName.empty() && portName.front() == '/')
        return portName;
    return "/dev/" + portName;
}

class SerialLines : public ModemLines {
public:
    std::string open(const std::string& portName) override
    {
        close();
        name_ = portName;
        port_ = std::make_unique<QSerialPort>();
        port_->setPortName(QString::fromStdString(portName));
        if (!port_->open(QIODevice::ReadWrite)) {
            const QSerialPort::SerialPortError e = port_->error();
            const std::string path = devicePathOf(portName);
            const std::string detail = port_->errorString().toStdString();
            port_.reset();
            if (e == QSerialPort::DeviceNotFoundError)
                return openFailureText(OpenFailure::Missing, portName, path);
            if (e == QSerialPort::PermissionError) {
                // Qt reports a port locked by another program as a permission
                // error too: only the device's group tells the two apart.
                if (::access(path.c_str(), F_OK) != 0)
                    return openFailureText(OpenFailure::Missing, portName, path);
                return openFailureText(memberOfGroupOf(path) ? OpenFailure::Busy : OpenFailure::NoPermission,
                                       portName, path);
            }
            if (e == QSerialPort::OpenError)
                return openFailureText(OpenFailure::Busy, portName, path);
            return openFailureText(OpenFailure::Other, portName, path, detail);
        }
        // A device without modem lines (a pseudo-terminal, some virtual
        // ports) opens, but has no lines to read: it would seem to vanish at
        // the first reading.
        port_->pinoutSignals();
        if (port_->error() != QSerialPort::NoError) {
            port_.reset();
            return openFailureText(OpenFailure::NoModemLines, portName, devicePathOf(portName));
        }
        // In the usual wiring DTR and RTS feed the contacts that close DSR and CTS.
        port_->setDataTerminalReady(true);
        port_->setRequestToSend(true);
        error_.clear();
        return {};
    }

    std::optional<LineState> read() override
    {
        if (!port_ || !port_->isOpen()) {
            error_ = "The serial port " + name_ + " is not open.";
            return std::nullopt;
        }
        const QSerialPort::PinoutSignals s = port_->pinoutSignals();
        if (port_->error() != QSerialPort::NoError) {
            error_ = "The serial port " + name_ + " stopped answering (" + port_->errorString().toStdString() +
                     "); was it unplugged? Keying goes on with the keyboard.";
            return std::nullopt;
        }
        LineState state;
        state.dsr = s.testFlag(QSerialPort::DataSetReadySignal);
        state.cts = s.testFlag(QSerialPort::ClearToSendSignal);
        state.dcd = s.testFlag(QSerialPort::DataCarrierDetectSignal);
        state.ri = s.testFlag(QSerialPort::RingIndicatorSignal);
        return state;
    }

    std::string error() const override { return error_; }

    void close() override
    {
        if (port_)
            port_->close();
        port_.reset();
    }

    ~SerialLines() override { close(); }

private:
    std::unique_ptr<QSerialPort> port_;
    std::string name_;
    std::string error_;
};

}  // namespace

std::vector<PortInfo> availablePorts()
{
    std::vector<PortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.portName().toStdString(), info.systemLocation().toStdString(),
                         info.description().toStdString()});
    return ports;
}

std::string deviceGroup(const std::string& devicePath)
{
    struct stat st {};
    if (::stat(devicePath.c_str(), &st) != 0)
        return {};
    std::vector<char> buffer(4096);
    struct group g {};
    struct group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &g, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
}

bool memberOfGroupOf(const std::string& devicePath)
{
    struct stat st {};
    if (::stat(devicePath.c_str(), &st) != 0)
        return false;
    if (::geteuid() == 0 || st.st_uid == ::geteuid() || st.st_gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i) {
        if (groups[static_cast<std::size_t>(i)] == st.st_gid)
            return true;
    }
    return false;
}

std::string openFailureText(OpenFailure failure, const std::string& portName, const std::string& devicePath,
                            const std::string& detail)
{
    switch (failure) {
    case OpenFailure::Missing:
        return "The serial port " + portName + " is not present (" + devicePath +
               " does not exist). Is the key interface plugged in?";
    case OpenFailure::NoPermission: {
        std::string group = deviceGroup(devicePath);
        if (group.empty())
            group = "dialout";
        return "You may not use the serial port " + portName + ": " + devicePath + " belongs to the group \"" +
               group + "\". Join it (for example: sudo usermod -aG " + group +
               " $USER), then log out and in again.";
    }
    case OpenFailure::Busy:
        return "The serial port " + portName + " is in use by another program. Close that program and try again.";
    case OpenFailure::NoModemLines:
        return "The serial port " + portName + " (" + devicePath +
               ") has no modem lines, so no key can be read from it. A key interface needs a serial port with "
               "DSR and CTS lines (a USB serial adapter or a built-in port), not a pseudo-terminal.";
    case OpenFailure::Other:
        break;
    }
    return "The serial port " + portName + " cannot be opened" + (detail.empty() ? "." : ": " + detail + ".");
}

std::unique_ptr<ModemLines> makeSerialLines()
{
    return std::make_unique<SerialLines>();
}

}  // namespace ditmora::keying
