#include "DevicePortDefaults.h"

void SetDevicePortDefaults(TComPort& ref_port)
{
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
