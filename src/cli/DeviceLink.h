#pragma once
// One command's link to the device: the port prepared as the window prepares it, the
// protocol on top, every frame traced on request, and the port's failures turned into
// settingsctl's messages and exit codes.

#include "TComPort.h"
#include "uDisplayComPort.h"
#include "uSettingsHeader.h"

#include <chrono>
#include <mutex>
#include <string>

// Which port, and from which port settings file.
struct TPortChoice {
    std::string Port;       // --port; empty: the port the settings file names
    std::string ConfigFile; // --config; empty: the window's "ComPort.ini"
    TProtocolTimeouts Timeouts;
};

// Frames sent and received, in hex with milliseconds since the program started, on
// standard error. Safe to use from several threads.
class TTrace {
public:
    explicit TTrace(bool in_enabled);
    bool Enabled() const { return m_enabled; }
    void Frame(const std::string& in_port, const char* in_direction, const std::string& in_bytes);
    void Note(const std::string& in_port, const std::string& in_text);

private:
    void Line(const std::string& in_text);

    bool m_enabled;
    std::chrono::steady_clock::time_point m_start;
    std::mutex m_mutex;
};

// The device's port settings, then the port settings file (the window's rules), then
// --port. A missing default file is no error; a missing --config file is (ExitFile).
void PreparePort(TComPort& ref_port, const TPortChoice& in_choice);

// The port's own message and the system's reason; for a port the user may not open
// (Linux), also the remedy.
std::string PortErrorText(const std::string& in_port, const EComPort& in_error);

class TDeviceLink {
public:
    TDeviceLink(const TPortChoice& in_choice, TTrace& ref_trace);
    ~TDeviceLink(); // closes the port
    TDeviceLink(const TDeviceLink&) = delete;
    TDeviceLink& operator=(const TDeviceLink&) = delete;

    const std::string& PortName() const { return m_port.Port(); }

    // Opens the port unless it is open (ECtlFailure(ExitPortOrDevice) when it cannot be).
    void Open();

    // Each opens the port on first use and keeps it open for the rest of the command; a
    // failure closes it and raises ECtlFailure(ExitPortOrDevice).
    TSettingsHeader ReadHeader();
    // The header on which two answers in a row agree, in three reads at most: the protocol
    // cannot tell an answer from a late answer to an earlier request (one that timed out,
    // also in an earlier command), and a late one carries the words of its own time. For
    // whatever builds on what the device holds.
    TSettingsHeader ReadAgreedHeader();
    // As ReadHeader, but a device that gives no full header yields false (port closed).
    bool TryReadHeader(TSettingsHeader& out_header);
    void WriteHeader(const TSettingsHeader& in_header);
    void Store();
    // Closes the port; a failure to release it is a port failure too.
    void Close();
    // From another thread: the transfer in progress and every later one end at once, the
    // read then yielding no full header (TComPort::CancelTransfers).
    void CancelTransfers() { m_port.CancelTransfers(); }

private:
    template <typename Action>
    auto Guarded(Action in_action) -> decltype(in_action());
    void Abandon(); // closes without raising
    void CheckSent(std::size_t in_frameSize, int32_t in_result);
    void CheckQuiet(int32_t in_result); // a line that never became quiet: ECtlFailure

    TComPort m_port{"theComPort"};
    TDisplayComPort m_device;
    TTrace& m_trace;
};
