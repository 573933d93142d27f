#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ditmora::keying {

// The modem status lines a key closes.
struct LineState {
    bool dsr = false;
    bool cts = false;
    bool dcd = false;
    bool ri = false;

    bool operator==(const LineState&) const = default;
};

// A serial port's status lines, as the key interface reads them. Errors are
// sentences for the user.
class ModemLines {
public:
    virtual ~ModemLines() = default;
    // Opens the port and raises DTR and RTS (they feed the key's contacts in
    // the usual wiring). Empty on success, otherwise why not.
    virtual std::string open(const std::string& portName) = 0;
    // The lines now, or nothing when the port no longer answers (error()).
    virtual std::optional<LineState> read() = 0;
    virtual std::string error() const = 0;
    virtual void close() = 0;
};

struct PortInfo {
    std::string name;            // "ttyUSB0"
    std::string systemLocation;  // "/dev/ttyUSB0"
    std::string description;     // "CP2102 USB to UART Bridge Controller" or empty
};

// The serial ports present now.
std::vector<PortInfo> availablePorts();

// Why a port cannot be opened, for the user.
enum class OpenFailure : std::uint8_t { Missing, NoPermission, Busy, NoModemLines, Other };
std::string openFailureText(OpenFailure failure, const std::string& portName, const std::string& devicePath,
                            const std::string& detail = {});
// The group that owns a device file ("dialout"), empty when it cannot be told.
std::string deviceGroup(const std::string& devicePath);
// True when this process is in that group (or runs as its owner or as root).
bool memberOfGroupOf(const std::string& devicePath);

// The real port through Qt Serial Port.
std::unique_ptr<ModemLines> makeSerialLines();

}  // namespace ditmora::keying
