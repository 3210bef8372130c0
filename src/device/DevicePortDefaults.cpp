/*
 * Puts the device's expected port settings on a component and, off Windows, picks a start port
 * that exists when no settings file is present.
 */
#include "DevicePortDefaults.h"

#include <string>
#include <system_error>
#include <vector>

void SetDevicePortDefaults(TComPort& ref_port)
{
    // The setters below only store values, so they take effect at the next Open; only SetPort
    // reopens a port that is open.
    ref_port.SetPort("COM10");
    ref_port.SetBaudRate(br38400);
    ref_port.SetDataBits(dbEight);
    ref_port.SetStopBits(sbOneStopBit);
    ref_port.Parity.Bits = prNone;
    ref_port.FlowControl.OutCTSFlow = true;
    ref_port.FlowControl.OutDSRFlow = false;
    ref_port.FlowControl.ControlDTR = dtrDisable;
    ref_port.FlowControl.ControlRTS = rtsHandshake;
    ref_port.FlowControl.XonXoffOut = false;
    ref_port.FlowControl.XonXoffIn = false;
}

void ChooseStartPort(TComPort& ref_port, const std::filesystem::path& in_portSettingsFile)
{
#ifndef _WIN32
    // A folder of that name counts as no file, as for loading.
    std::error_code error;
    // A failed check sets error and returns false, so the port list is consulted as if there were
    // no file.
    if (std::filesystem::is_regular_file(in_portSettingsFile, error)) return;
    const std::vector<std::string> ports = EnumComPorts();
    ref_port.SetPort(ports.empty() ? std::string("/dev/ttyUSB0") : ports.front());
#else
    (void)ref_port;
    (void)in_portSettingsFile;
#endif
}
