#pragma once
// The port settings the device expects, as the window starts with them before
// "ComPort.ini" is loaded: COM10, 38400 baud, 8 data bits, no parity, 1 stop bit, RTS/CTS
// handshake. Every program that talks to the device starts from these.

#include "TComPort.h"

#include <filesystem>

void SetDevicePortDefaults(TComPort& ref_port);

// Without a port settings file, a system other than Windows starts on a port that exists
// there: the first one the port list finds, else /dev/ttyUSB0 (COM10 names nothing there).
// Windows keeps COM10.
void ChooseStartPort(TComPort& ref_port, const std::filesystem::path& in_portSettingsFile);
