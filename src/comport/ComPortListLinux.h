#pragma once
// The Linux port list, with the sysfs and device folders as parameters so that a test can
// hand it a tree of its own.

#include "TComPort.h"

#include <filesystem>
#include <vector>

// Every entry of in_sysfsRoot/class/tty that has hardware behind it (a "device" link),
// except the 8250 driver's ports without a UART, named in_deviceFolder/NAME when that node
// exists; each with the driver's name and, for USB, the USB device's ids and strings.
// Unsorted; opens no device.
std::vector<TComPortInfo> ListLinuxComPorts(const std::filesystem::path& in_sysfsRoot,
                                            const std::filesystem::path& in_deviceFolder);
