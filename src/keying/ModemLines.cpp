/*
 * Opens a serial port through Qt Serial Port and reads its modem status lines as a key's contacts,
 * turning each way an open can fail into a translated sentence for the user. SerialLines::open
 * sorts Qt's error codes into OpenFailure kinds. It uses the device file and the process's groups
 * to tell a missing, busy or forbidden port apart. It then checks that the pinout signals can be
 * read and raises DTR and RTS. read() returns the four lines, or nothing with a sentence left in
 * error(). The free functions list ports, find a device's group, and decide membership for those
 * messages.
 */
#include "keying/ModemLines.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace ditmora::keying {

namespace {

// A message in the user's language, its %1, %2... filled in one pass with the
// given words (port names and paths, shown as they are).
template <class... Words>
std::string text(const char* source, const Words&... words)
{
    // All words go to one arg() call, so each marker is filled in a single pass and a word that
    // itself contains "%1" is not filled again.
    return QCoreApplication::translate("ModemLines", source).arg(QString::fromStdString(words)...).toStdString();
}

std::string devicePathOf(const std::string& portName)
{
    // Absolute names are kept; a bare "ttyUSB0" becomes "/dev/ttyUSB0".
    if (!portName.empty() && portName.front() == '/')
        return portName;
    return "/dev/" + portName;
}

class SerialLines : public ModemLines {
public:
    std::string open(const std::string& portName) override
    {
        // Opening again first closes any port already open.
        close();
        name_ = portName;
        port_ = std::make_unique<QSerialPort>();
        port_->setPortName(QString::fromStdString(portName));
        if (!port_->open(QIODevice::ReadWrite)) {
            const QSerialPort::SerialPortError e = port_->error();
            const std::string path = devicePathOf(portName);
            // The error text is taken before the port is dropped, since it comes from the port.
            const std::string detail = port_->errorString().toStdString();
            port_.reset();
            if (e == QSerialPort::DeviceNotFoundError)
                return openFailureText(OpenFailure::Missing, portName, path);
            if (e == QSerialPort::PermissionError) {
                // Qt reports a port locked by another program as a permission
                // error too: only the device's group tells the two apart.
                if (::access(path.c_str(), F_OK) != 0)
                    return openFailureText(OpenFailure::Missing, portName, path);
                // If the process may use the file as root, owner or group member, a refusal must
                // come from another program holding it.
                return openFailureText(memberOfGroupOf(path) ? OpenFailure::Busy : OpenFailure::NoPermission,
                                       portName, path);
            }
            // Open errors other than missing or permission are reported as a port in use.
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
        // A successful open clears the sentence left by an earlier failure.
        error_.clear();
        return {};
    }

    std::optional<LineState> read() override
    {
        if (!port_ || !port_->isOpen()) {
            error_ = text(QT_TRANSLATE_NOOP("ModemLines", "The serial port %1 is not open."), name_);
            return std::nullopt;
        }
        const QSerialPort::PinoutSignals s = port_->pinoutSignals();
        if (port_->error() != QSerialPort::NoError) {
            error_ = text(QT_TRANSLATE_NOOP("ModemLines", "The serial port %1 stopped answering (%2); was it unplugged? "
                                                          "Keying goes on with the keyboard."), name_, port_->errorString().toStdString());
            return std::nullopt;
        }
        LineState state;
        // Each line is reported separately; which one the key closes is left to the reader of
        // LineState.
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
        // Reset after close, so open() and read() find no port afterwards.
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
    // A file that cannot be stat'ed, such as one that does not exist, gives an empty name.
    if (::stat(devicePath.c_str(), &st) != 0)
        return {};
    // A fixed 4096-byte buffer: if the group's entry does not fit or does not exist, the name is
    // empty.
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
    // Root, the file's owner, or a process whose effective group owns the file counts as allowed.
    if (::geteuid() == 0 || st.st_uid == ::geteuid() || st.st_gid == ::getegid())
        return true;
    // With a null buffer, getgroups only returns how many supplementary groups there are; none or
    // an error means not a member.
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    // Only the count actually filled in is searched.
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
        return text(QT_TRANSLATE_NOOP("ModemLines", "The serial port %1 is not present (%2 does not exist). "
                                                    "Is the key interface plugged in?"), portName, devicePath);
    case OpenFailure::NoPermission: {
        std::string group = deviceGroup(devicePath);
        // When the owning group cannot be read, "dialout" is named instead.
        if (group.empty())
            group = "dialout";
        return text(QT_TRANSLATE_NOOP("ModemLines", "You may not use the serial port %1: %2 belongs to the group \"%3\". "
                                                    "Join it (for example: sudo usermod -aG %3 $USER), then log out and in again."), portName, devicePath, group);
    }
    case OpenFailure::Busy:
        return text(QT_TRANSLATE_NOOP("ModemLines", "The serial port %1 is in use by another program. "
                                                    "Close that program and try again."), portName);
    case OpenFailure::NoModemLines:
        return text(QT_TRANSLATE_NOOP("ModemLines", "The serial port %1 (%2) has no modem lines, so no key can be read from it. "
                                                    "A key interface needs a serial port with DSR and CTS lines (a USB serial "
                                                    "adapter or a built-in port), not a pseudo-terminal."), portName, devicePath);
    case OpenFailure::Other:
        // Other falls through to the generic sentence, which carries Qt's detail when there is
        // one.
        break;
    }
    if (detail.empty())
        return text(QT_TRANSLATE_NOOP("ModemLines", "The serial port %1 cannot be opened."), portName);
    return text(QT_TRANSLATE_NOOP("ModemLines", "The serial port %1 cannot be opened: %2."), portName, detail);
}

std::unique_ptr<ModemLines> makeSerialLines()
{
    return std::make_unique<SerialLines>();
}

}  // namespace ditmora::keying
