#pragma once
// The port settings the device expects, as the window starts with them before
// "ComPort.ini" is loaded: COM10, 38400 baud, 8 data bits, no parity, 1 stop bit, RTS/CTS
// handshake. Every program that talks to the device starts from these.

#include "TComPort.h"

void SetDevicePortDefaults(TComPort& ref_port);
