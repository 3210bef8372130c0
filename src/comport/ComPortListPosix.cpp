// The system's serial ports on Linux, taken from sysfs without opening any device.

#include "ComPortBackend.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

bool HasPrefix(const std::string& in_text, const char* in_prefix)
{
    return in_text.rfind(in_prefix, 0) == 0;
}

// The 8250 driver registers ttyS ports whether or not a UART sits behind them; sysfs
// shows the UART type, 0 (unknown) for such phantom ports.
bool HasUart(const std::filesystem::path& in_sysfsEntry)
{
    std::ifstream typeFile(in_sysfsEntry / "type");
    int type = 0;
    return (typeFile >> type) && type != 0;
}

bool IsSerialPort(const std::string& in_name, const std::filesystem::path& in_sysfsEntry)
{
    if (HasPrefix(in_name, "ttyUSB") || HasPrefix(in_name, "ttyACM") || HasPrefix(in_name, "ttyAMA") ||
        HasPrefix(in_name, "rfcomm"))
        return true;
    return HasPrefix(in_name, "ttyS") && HasUart(in_sysfsEntry);
}

} // namespace

std::vector<TComPortInfo> SystemComPorts()
{
    std::vector<TComPortInfo> ports;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/sys/class/tty", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsSerialPort(name, it->path())) continue;
        const std::filesystem::path device = std::filesystem::path("/dev") / name;
        // A node that cannot be looked at is left out; it must not end the listing.
        std::error_code deviceError;
        if (std::filesystem::exists(device, deviceError)) ports.push_back(TComPortInfo{device.string(), {}, {}, {}, {}, {}, {}, {}});
    }
    return ports;
}
