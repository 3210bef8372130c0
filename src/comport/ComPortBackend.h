#pragma once
// The operating system's side of TComPort: one implementation per system
// (ComPortBackendPosix.cpp, ComPortBackendWin32.cpp) and one port list per system
// (ComPortListLinux.cpp, ComPortListWin32.cpp, ComPortListDeviceNodes.cpp for other POSIX
// systems). Only TComPort uses this header.

#include "TComPort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What Open hands to the device, taken from the port's properties at that moment.
struct TComPortLineSettings {
    int32_t BaudRate = 9600; // bits per second
    TDataBits DataBits = dbEight;
    TStopBits StopBits = sbOneStopBit;
    TParityBits Parity = prNone;
    TComFlowControl FlowControl;
    TComBuffer Buffer;
};

// One open device. Every failure raises EComPort with the component's text and the
// system's error number.
class TComPortBackend {
public:
    virtual ~TComPortBackend() = default;

    // Applies the time-outs to the open device.
    virtual void SetTimeouts(const TComPortTimeoutValues& in_timeouts) = 0;
    // Applies new line settings (rate, character format, flow control) to the open device.
    virtual void SetLineSettings(const TComPortLineSettings& in_settings) = 0;
    // Blocks until all bytes went out or the total write time-out passed; returns the count sent.
    virtual int32_t Write(const uint8_t* in_bytes, int32_t in_count) = 0;
    // Blocks until in_count bytes arrived or the total read time-out passed; returns the
    // count received. A vanished device raises the read error at once.
    virtual int32_t Read(uint8_t* out_bytes, int32_t in_count) = 0;
    // Ends the transfer in progress and every later one at once (each returns the count it
    // has), until ResetCancel. Called from any thread, also during a transfer.
    virtual void Cancel() = 0;
    virtual void ResetCancel() = 0;
    // Discards pending input and output and releases the device. The device is released
    // even when discarding fails; the failure is raised afterwards.
    void Close()
    {
        const int discardError = Release();
        if (discardError != 0) throw EComPort(ComPortText::PurgeCommFailed, discardError);
    }

protected:
    // Discards and releases; returns the error number of a failed discard (0 when none).
    // Each backend's destructor calls it too, where nothing may be thrown.
    virtual int Release() = 0;
};

// Opens in_port exclusively and applies line settings and time-outs; raises EComPort and
// leaves nothing open on failure.
std::unique_ptr<TComPortBackend> OpenComPortBackend(const std::string& in_port,
                                                    const TComPortLineSettings& in_settings,
                                                    const TComPortTimeoutValues& in_timeouts);

// The system's serial ports, unsorted, named as OpenComPortBackend accepts them, each with
// what the system knows about it.
std::vector<TComPortInfo> SystemComPorts();
