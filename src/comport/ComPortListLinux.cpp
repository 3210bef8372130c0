// The system's serial ports on Linux, taken from sysfs without opening any device.

#include "ComPortListLinux.h"

#include "ComPortBackend.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute without its line end and trailing blanks; empty when
// the attribute is missing.
std::string ReadAttribute(const fs::path& in_path)
{
    std::ifstream file(in_path);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// The name of the folder a sysfs link points to ("driver", "subsystem"); empty when absent.
std::string LinkTargetName(const fs::path& in_link)
{
    std::error_code error;
    const fs::path target = fs::canonical(in_link, error);
    return error ? std::string() : target.filename().string();
}

// Since Linux 6.5 a serial core port hangs below its controller on the "serial-base" bus,
// whose devices carry the generic drivers "ctrl" and "port": the driver people know sits on
// the first device above them.
fs::path DriverDevice(fs::path in_device)
{
    while (LinkTargetName(in_device / "subsystem") == "serial-base" && in_device.has_relative_path())
        in_device = in_device.parent_path();
    return in_device;
}

// The 8250 driver registers ports whether or not a UART sits behind them; the tty's "type"
// attribute shows the UART type, 0 (unknown) for such phantom ports.
bool HasUart(const fs::path& in_ttyEntry)
{
    const std::string type = ReadAttribute(in_ttyEntry / "type");
    return !type.empty() && type.find_first_not_of('0') != std::string::npos;
}

// The USB device folder (the one with idVendor) at or above in_device, below in_sysfsRoot;
// empty when the port is not on USB.
fs::path UsbDevice(fs::path in_device, const fs::path& in_sysfsRoot)
{
    std::error_code error;
    for (; in_device.has_relative_path() && in_device != in_sysfsRoot; in_device = in_device.parent_path())
        if (fs::exists(in_device / "idVendor", error)) return in_device;
    return {};
}

bool StartsWithIgnoringCase(const std::string& in_text, const std::string& in_prefix)
{
    return in_text.size() >= in_prefix.size() &&
           std::equal(in_prefix.begin(), in_prefix.end(), in_text.begin(), [](unsigned char a, unsigned char b) {
               return std::tolower(a) == std::tolower(b);
           });
}

// One line for people: the USB device's maker and product ("FTDI FT232R USB UART"),
// without saying the maker twice; else the driver.
std::string Description(const TComPortInfo& in_info)
{
    if (!in_info.Manufacturer.empty() && !in_info.Product.empty())
        return StartsWithIgnoringCase(in_info.Product, in_info.Manufacturer)
                   ? in_info.Product
                   : in_info.Manufacturer + " " + in_info.Product;
    if (!in_info.Product.empty()) return in_info.Product;
    if (!in_info.Manufacturer.empty()) return in_info.Manufacturer;
    return in_info.Driver;
}

} // namespace

std::vector<TComPortInfo> ListLinuxComPorts(const fs::path& in_sysfsRoot, const fs::path& in_deviceFolder)
{
    std::vector<TComPortInfo> ports;
    std::error_code rootError;
    const fs::path sysfsRoot = fs::canonical(in_sysfsRoot, rootError);
    if (rootError) return ports;
    std::error_code error;
    for (fs::directory_iterator it(sysfsRoot / "class" / "tty", error), end; !error && it != end; it.increment(error)) {
        const fs::path entry = it->path();
        std::error_code linkError;
        // Virtual terminals, pseudo-terminals and the like have no device behind them.
        const fs::path device = fs::canonical(entry / "device", linkError);
        if (linkError) continue;
        TComPortInfo info;
        info.Driver = LinkTargetName(DriverDevice(device) / "driver");
        if (info.Driver == "serial8250" && !HasUart(entry)) continue;
        const std::string name = entry.filename().string();
        const fs::path node = in_deviceFolder / name;
        // A node that is missing or cannot be looked at is left out; it must not end the listing.
        std::error_code nodeError;
        if (!fs::exists(node, nodeError)) continue;
        info.Port = node.string();
        const fs::path usb = UsbDevice(device, sysfsRoot);
        if (!usb.empty()) {
            info.VendorId = ReadAttribute(usb / "idVendor");
            info.ProductId = ReadAttribute(usb / "idProduct");
            info.Manufacturer = ReadAttribute(usb / "manufacturer");
            info.Product = ReadAttribute(usb / "product");
            info.SerialNumber = ReadAttribute(usb / "serial");
        }
        info.Description = Description(info);
        ports.push_back(std::move(info));
    }
    return ports;
}

std::vector<TComPortInfo> SystemComPorts() { return ListLinuxComPorts("/sys", "/dev"); }
