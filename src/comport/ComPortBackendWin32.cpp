// The Windows side of TComPort: a comm handle with its DCB and COMMTIMEOUTS. The driver
// keeps the total time-outs itself, so ReadFile/WriteFile simply block up to them.

#include "ComPortBackend.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// Owns one handle; closes it once.
class THandle {
public:
    THandle() = default;
    ~THandle() { Reset(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    HANDLE Get() const { return m_handle; }
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE in_handle = INVALID_HANDLE_VALUE)
    {
        if (m_handle != INVALID_HANDLE_VALUE) ::CloseHandle(m_handle);
        m_handle = in_handle;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

int LastError() { return static_cast<int>(::GetLastError()); }

// COM10 and above exist only in the device namespace; the prefix is harmless for COM1..9.
std::string DevicePath(const std::string& in_port)
{
    if (in_port.rfind("\\\\", 0) == 0) return in_port;
    return "\\\\.\\" + in_port;
}

BYTE ParityCode(TParityBits in_parity)
{
    switch (in_parity) {
    case prOdd: return ODDPARITY;
    case prEven: return EVENPARITY;
    case prMark: return MARKPARITY;
    case prSpace: return SPACEPARITY;
    default: return NOPARITY;
    }
}

BYTE StopBitsCode(TStopBits in_stopBits)
{
    switch (in_stopBits) {
    case sbOne5StopBits: return ONE5STOPBITS;
    case sbTwoStopBits: return TWOSTOPBITS;
    default: return ONESTOPBIT;
    }
}

DWORD DtrControl(TDTRFlowControl in_control)
{
    switch (in_control) {
    case dtrEnable: return DTR_CONTROL_ENABLE;
    case dtrHandshake: return DTR_CONTROL_HANDSHAKE;
    default: return DTR_CONTROL_DISABLE;
    }
}

DWORD RtsControl(TRTSFlowControl in_control)
{
    switch (in_control) {
    case rtsEnable: return RTS_CONTROL_ENABLE;
    case rtsHandshake: return RTS_CONTROL_HANDSHAKE;
    case rtsToggle: return RTS_CONTROL_TOGGLE;
    default: return RTS_CONTROL_DISABLE;
    }
}

// Raw 8-bit transfer: binary mode, no parity checking or replacement of faulty bytes, null
// bytes kept. The XON/XOFF limits are a quarter of the input buffer, as the component
// always handed them over.
void ApplyLineSettings(const TComPortLineSettings& in_settings, DCB& ref_dcb)
{
    ref_dcb.DCBlength = sizeof(DCB);
    ref_dcb.BaudRate = static_cast<DWORD>(in_settings.BaudRate);
    ref_dcb.ByteSize = static_cast<BYTE>(5 + in_settings.DataBits);
    ref_dcb.StopBits = StopBitsCode(in_settings.StopBits);
    ref_dcb.Parity = ParityCode(in_settings.Parity);
    ref_dcb.fBinary = TRUE;
    ref_dcb.fParity = FALSE;
    ref_dcb.fErrorChar = FALSE;
    ref_dcb.fNull = FALSE;
    ref_dcb.fAbortOnError = FALSE;
    ref_dcb.fOutxCtsFlow = in_settings.FlowControl.OutCTSFlow ? TRUE : FALSE;
    ref_dcb.fOutxDsrFlow = in_settings.FlowControl.OutDSRFlow ? TRUE : FALSE;
    ref_dcb.fDsrSensitivity = FALSE;
    ref_dcb.fDtrControl = DtrControl(in_settings.FlowControl.ControlDTR);
    ref_dcb.fRtsControl = RtsControl(in_settings.FlowControl.ControlRTS);
    ref_dcb.fOutX = in_settings.FlowControl.XonXoffOut ? TRUE : FALSE;
    ref_dcb.fInX = in_settings.FlowControl.XonXoffIn ? TRUE : FALSE;
    ref_dcb.fTXContinueOnXoff = FALSE;
    ref_dcb.XonChar = 0x11;
    ref_dcb.XoffChar = 0x13;
    const WORD limit = static_cast<WORD>(in_settings.Buffer.InputSize / 4);
    ref_dcb.XonLim = limit;
    ref_dcb.XoffLim = limit;
}

COMMTIMEOUTS CommTimeouts(const TComPortTimeoutValues& in_timeouts)
{
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = in_timeouts.ReadInterval;
    timeouts.ReadTotalTimeoutMultiplier = static_cast<DWORD>(in_timeouts.ReadTotalMultiplier);
    timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(in_timeouts.ReadTotalConstant);
    timeouts.WriteTotalTimeoutMultiplier = static_cast<DWORD>(in_timeouts.WriteTotalMultiplier);
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(in_timeouts.WriteTotalConstant);
    return timeouts;
}

class TWin32ComPortBackend final : public TComPortBackend {
public:
    TWin32ComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                         const TComPortTimeoutValues& in_timeouts);
    ~TWin32ComPortBackend() override { Release(); }

    void SetTimeouts(const TComPortTimeoutValues& in_timeouts) override;
    void SetLineSettings(const TComPortLineSettings& in_settings) override;
    int32_t Write(const uint8_t* in_bytes, int32_t in_count) override;
    int32_t Read(uint8_t* out_bytes, int32_t in_count) override;

protected:
    // Also puts the original DCB and time-outs back.
    int Release() override;

private:
    THandle m_handle;
    bool m_haveOriginal = false;
    DCB m_originalState{};
    COMMTIMEOUTS m_originalTimeouts{};
};

TWin32ComPortBackend::TWin32ComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                                           const TComPortTimeoutValues& in_timeouts)
{
    // "\\.\" alone names the device namespace, not a port; an empty name is no device.
    if (in_port.empty()) throw EComPort(ComPortText::OpenFailed, ERROR_FILE_NOT_FOUND);
    // Share mode 0: the handle is exclusive, a second open fails with ERROR_ACCESS_DENIED.
    m_handle.Reset(::CreateFileA(DevicePath(in_port).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!m_handle.IsOpen()) throw EComPort(ComPortText::OpenFailed, LastError());
    if (!::SetupComm(m_handle.Get(), static_cast<DWORD>(in_settings.Buffer.InputSize),
                     static_cast<DWORD>(in_settings.Buffer.OutputSize)))
        throw EComPort(ComPortText::SetupCommFailed, LastError());
    m_originalState.DCBlength = sizeof(DCB);
    if (!::GetCommState(m_handle.Get(), &m_originalState) || !::GetCommTimeouts(m_handle.Get(), &m_originalTimeouts))
        throw EComPort(ComPortText::SetCommStateFailed, LastError());
    m_haveOriginal = true;
    DCB state = m_originalState;
    ApplyLineSettings(in_settings, state);
    if (!::SetCommState(m_handle.Get(), &state)) throw EComPort(ComPortText::SetCommStateFailed, LastError());
    SetTimeouts(in_timeouts);
    // Nothing that waited in the queues before this open belongs to us.
    if (!::PurgeComm(m_handle.Get(), PURGE_TXCLEAR | PURGE_RXCLEAR)) throw EComPort(ComPortText::PurgeCommFailed, LastError());
}

void TWin32ComPortBackend::SetTimeouts(const TComPortTimeoutValues& in_timeouts)
{
    COMMTIMEOUTS timeouts = CommTimeouts(in_timeouts);
    if (!::SetCommTimeouts(m_handle.Get(), &timeouts)) throw EComPort(ComPortText::SetCommTimeoutsFailed, LastError());
}

void TWin32ComPortBackend::SetLineSettings(const TComPortLineSettings& in_settings)
{
    DCB state{};
    state.DCBlength = sizeof(DCB);
    if (!::GetCommState(m_handle.Get(), &state)) throw EComPort(ComPortText::SetCommStateFailed, LastError());
    ApplyLineSettings(in_settings, state);
    if (!::SetCommState(m_handle.Get(), &state)) throw EComPort(ComPortText::SetCommStateFailed, LastError());
}

int32_t TWin32ComPortBackend::Write(const uint8_t* in_bytes, int32_t in_count)
{
    DWORD written = 0;
    if (!::WriteFile(m_handle.Get(), in_bytes, static_cast<DWORD>(in_count), &written, nullptr))
        throw EComPort(ComPortText::WriteFileFailed, LastError());
    return static_cast<int32_t>(written);
}

int32_t TWin32ComPortBackend::Read(uint8_t* out_bytes, int32_t in_count)
{
    DWORD received = 0;
    if (!::ReadFile(m_handle.Get(), out_bytes, static_cast<DWORD>(in_count), &received, nullptr))
        throw EComPort(ComPortText::ReadFileFailed, LastError());
    // Clears any line error so that the next transfer is not refused.
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(m_handle.Get(), &errors, &status)) throw EComPort(ComPortText::ClearCommErrorFailed, LastError());
    return static_cast<int32_t>(received);
}

int TWin32ComPortBackend::Release()
{
    if (!m_handle.IsOpen()) return 0;
    int purgeError = 0;
    if (!::PurgeComm(m_handle.Get(), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) purgeError = LastError();
    if (m_haveOriginal) {
        ::SetCommState(m_handle.Get(), &m_originalState);
        ::SetCommTimeouts(m_handle.Get(), &m_originalTimeouts);
    }
    m_handle.Reset();
    return purgeError;
}

} // namespace

std::unique_ptr<TComPortBackend> OpenComPortBackend(const std::string& in_port,
                                                    const TComPortLineSettings& in_settings,
                                                    const TComPortTimeoutValues& in_timeouts)
{
    return std::make_unique<TWin32ComPortBackend>(in_port, in_settings, in_timeouts);
}
