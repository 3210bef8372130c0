// The Windows side of TComPort: a comm handle with its DCB and COMMTIMEOUTS. The driver
// keeps the total time-outs itself. Transfers are overlapped, so that a cancel from another
// thread (an event, set until reset) can end one at once with CancelIoEx.

#include "ComPortBackend.h"

#include <algorithm>
#include <chrono>

#include "Win32.h"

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

using Clock = std::chrono::steady_clock;

// A manual-reset event; set stays set until reset.
class TEvent {
public:
    TEvent() : m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        if (m_event == nullptr) throw EComPort(ComPortText::OpenFailed, static_cast<int>(::GetLastError()));
    }
    ~TEvent() { ::CloseHandle(m_event); }
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    HANDLE Get() const { return m_event; }
    bool IsSet() const { return ::WaitForSingleObject(m_event, 0) == WAIT_OBJECT_0; }

private:
    HANDLE m_event;
};


int LastError() { return static_cast<int>(::GetLastError()); }

// COM10 and above exist only in the device namespace; the prefix is harmless for COM1..9.
// Names travel as UTF-8; the system takes them as UTF-16, never through the ANSI code page.
std::wstring DevicePath(const std::string& in_port)
{
    const std::string path = in_port.rfind("\\\\", 0) == 0 ? in_port : "\\\\.\\" + in_port;
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                                             nullptr, 0);
    if (length <= 0) throw EComPort(ComPortText::OpenFailed, LastError());
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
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

// The deadline of a write of in_count bytes; none when the total time-out is zero.
struct TWriteDeadline {
    bool Limited = false;
    Clock::time_point At{};

    TWriteDeadline(const TComPortTimeoutValues& in_timeouts, int32_t in_count)
    {
        const int64_t total = static_cast<int64_t>(in_timeouts.WriteTotalMultiplier) * in_count +
                              in_timeouts.WriteTotalConstant;
        Limited = total > 0;
        At = Clock::now() + std::chrono::milliseconds(total > 0 ? total : 0);
    }
};

class TWin32ComPortBackend final : public TComPortBackend {
public:
    TWin32ComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                         const TComPortTimeoutValues& in_timeouts);
    ~TWin32ComPortBackend() override { Release(); }

    void SetTimeouts(const TComPortTimeoutValues& in_timeouts) override;
    void SetLineSettings(const TComPortLineSettings& in_settings) override;
    int32_t Write(const uint8_t* in_bytes, int32_t in_count) override;
    int32_t Read(uint8_t* out_bytes, int32_t in_count) override;
    void Cancel() override { ::SetEvent(m_cancel.Get()); }
    void ResetCancel() override { ::ResetEvent(m_cancel.Get()); }

protected:
    // Discards the input, and the output only while the driver still holds some; puts the
    // original DCB and time-outs back.
    int Release() override;

private:
    void Configure(const TComPortLineSettings& in_settings, const TComPortTimeoutValues& in_timeouts);
    // Puts back what the open changed and closes the handle, without discarding anything.
    void RestoreAndClose();
    // The count of bytes the driver still holds for sending; -1 when it cannot tell.
    int32_t QueuedOutput();
    // Waits until the driver sent what it holds, the deadline passed or a cancel came;
    // returns the count of bytes it still held then (discarded).
    int32_t WaitForOutputToDrain(const TWriteDeadline& in_deadline);
    // One overlapped ReadFile or WriteFile, waited for until the driver ends it (its total
    // time-out) or a cancel comes; returns the count transferred. Raises in_failureText.
    // A driver that lets a transfer outlive in_limitMs (Wine's serial port, now and then,
    // a read's total time-out) has it cancelled then: the transfer reports what it moved.
    template <typename Transfer>
    int32_t Overlapped(Transfer in_start, const char* in_failureText, DWORD in_limitMs = INFINITE);
    // How long a read of in_count bytes may take by the total time-outs, with a little slack
    // for the driver; INFINITE when they set no limit.
    DWORD ReadLimitMs(int32_t in_count) const;

    TEvent m_cancel;
    TEvent m_transferDone;
    THandle m_handle;
    bool m_haveOriginalState = false;
    bool m_haveOriginalTimeouts = false;
    DCB m_originalState{};
    COMMTIMEOUTS m_originalTimeouts{};
    TComPortTimeoutValues m_timeouts;
    int32_t m_baudRate = 9600; // for the time the output queue needs on the line
};

TWin32ComPortBackend::TWin32ComPortBackend(const std::string& in_port, const TComPortLineSettings& in_settings,
                                           const TComPortTimeoutValues& in_timeouts)
{
    // "\\.\" alone names the device namespace, not a port; an empty name is no device.
    if (in_port.empty()) throw EComPort(ComPortText::OpenFailed, ERROR_FILE_NOT_FOUND);
    // Share mode 0: the handle is exclusive, a second open fails with ERROR_ACCESS_DENIED.
    m_handle.Reset(::CreateFileW(DevicePath(in_port).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr));
    if (!m_handle.IsOpen()) throw EComPort(ComPortText::OpenFailed, LastError());
    // A failed open gives back everything it took: the port's own settings and the handle.
    try {
        Configure(in_settings, in_timeouts);
    } catch (...) {
        RestoreAndClose();
        throw;
    }
}

void TWin32ComPortBackend::Configure(const TComPortLineSettings& in_settings, const TComPortTimeoutValues& in_timeouts)
{
    if (!::SetupComm(m_handle.Get(), static_cast<DWORD>(in_settings.Buffer.InputSize),
                     static_cast<DWORD>(in_settings.Buffer.OutputSize)))
        throw EComPort(ComPortText::SetupCommFailed, LastError());
    m_originalState.DCBlength = sizeof(DCB);
    if (!::GetCommState(m_handle.Get(), &m_originalState)) throw EComPort(ComPortText::SetCommStateFailed, LastError());
    m_haveOriginalState = true;
    if (!::GetCommTimeouts(m_handle.Get(), &m_originalTimeouts))
        throw EComPort(ComPortText::GetCommTimeoutsFailed, LastError());
    m_haveOriginalTimeouts = true;
    SetLineSettings(in_settings);
    SetTimeouts(in_timeouts);
    // Input that waited before this open does not answer anything of ours. Output is left
    // alone: a frame the port's previous user wrote just before closing is still on its way.
    if (!::PurgeComm(m_handle.Get(), PURGE_RXCLEAR)) throw EComPort(ComPortText::PurgeCommFailed, LastError());
}

void TWin32ComPortBackend::SetTimeouts(const TComPortTimeoutValues& in_timeouts)
{
    COMMTIMEOUTS timeouts = CommTimeouts(in_timeouts);
    if (!::SetCommTimeouts(m_handle.Get(), &timeouts)) throw EComPort(ComPortText::SetCommTimeoutsFailed, LastError());
    m_timeouts = in_timeouts;
}

void TWin32ComPortBackend::SetLineSettings(const TComPortLineSettings& in_settings)
{
    // A UART sends 1.5 stop bits only with 5 data bits and 2 only with 6 to 8; not every
    // driver checks it (Wine does not), and the POSIX backend refuses the same.
    const bool fiveDataBits = in_settings.DataBits == dbFive;
    if ((in_settings.StopBits == sbOne5StopBits && !fiveDataBits) ||
        (in_settings.StopBits == sbTwoStopBits && fiveDataBits))
        throw EComPort(ComPortText::SetCommStateFailed, ERROR_INVALID_PARAMETER);
    DCB state{};
    state.DCBlength = sizeof(DCB);
    if (!::GetCommState(m_handle.Get(), &state)) throw EComPort(ComPortText::SetCommStateFailed, LastError());
    ApplyLineSettings(in_settings, state);
    if (!::SetCommState(m_handle.Get(), &state)) throw EComPort(ComPortText::SetCommStateFailed, LastError());
    m_baudRate = in_settings.BaudRate > 0 ? in_settings.BaudRate : 9600;
}

template <typename Transfer>
int32_t TWin32ComPortBackend::Overlapped(Transfer in_start, const char* in_failureText, DWORD in_limitMs)
{
    // A cancelled port transfers nothing more.
    if (m_cancel.IsSet()) return 0;
    OVERLAPPED overlapped{};
    overlapped.hEvent = m_transferDone.Get();
    ::ResetEvent(overlapped.hEvent);
    if (!in_start(&overlapped) && ::GetLastError() != ERROR_IO_PENDING) throw EComPort(in_failureText, LastError());
    const HANDLE events[2] = {overlapped.hEvent, m_cancel.Get()};
    if (::WaitForMultipleObjects(2, events, FALSE, in_limitMs) != WAIT_OBJECT_0)
        ::CancelIoEx(m_handle.Get(), &overlapped);
    // Waits for the end of the transfer, cancelled or not. A cancelled one reports what it
    // moved before the cancel; one whose total time-out passed reports what it moved, on
    // Windows as a success, under Wine as ERROR_TIMEOUT.
    DWORD transferred = 0;
    if (!::GetOverlappedResult(m_handle.Get(), &overlapped, &transferred, TRUE)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_OPERATION_ABORTED && error != ERROR_TIMEOUT) throw EComPort(in_failureText, static_cast<int>(error));
    }
    return static_cast<int32_t>(transferred);
}

int32_t TWin32ComPortBackend::Write(const uint8_t* in_bytes, int32_t in_count)
{
    const TWriteDeadline deadline(m_timeouts, in_count);
    const int32_t sent = Overlapped(
        [&](OVERLAPPED* in_overlapped) {
            return ::WriteFile(m_handle.Get(), in_bytes, static_cast<DWORD>(in_count), nullptr, in_overlapped);
        },
        ComPortText::WriteFileFailed);
    // Some drivers end WriteFile while the bytes still wait in their queue; they are sent
    // once they left it.
    const int32_t unsent = WaitForOutputToDrain(deadline);
    return sent > unsent ? sent - unsent : 0;
}

int32_t TWin32ComPortBackend::QueuedOutput()
{
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(m_handle.Get(), &errors, &status)) return -1;
    return static_cast<int32_t>(status.cbOutQue);
}

int32_t TWin32ComPortBackend::WaitForOutputToDrain(const TWriteDeadline& in_deadline)
{
    for (;;) {
        const int32_t queued = QueuedOutput();
        if (queued <= 0) return 0;
        const auto left = in_deadline.At - Clock::now();
        if ((in_deadline.Limited && left <= Clock::duration::zero()) || m_cancel.IsSet()) {
            // Bytes still held when the time-out passed or the transfer was cancelled must
            // not go out later, unannounced: they count as not sent.
            ::PurgeComm(m_handle.Get(), PURGE_TXABORT | PURGE_TXCLEAR);
            return queued;
        }
        // No event tells when the queue runs empty: wait as long as the queued bytes need on
        // the line (10 bits each), then look again.
        int64_t wait = static_cast<int64_t>(queued) * 10 * 1000 / m_baudRate + 1;
        if (in_deadline.Limited) {
            const int64_t leftMilliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            if (leftMilliseconds < wait) wait = leftMilliseconds;
        }
        ::WaitForSingleObject(m_cancel.Get(), static_cast<DWORD>(wait));
    }
}

// Small beside a protocol time-out, so a read ends about when its total time-out says even
// where the driver does not end it (Wine now and then lets it run on).
constexpr int64_t ReadLimitSlackMs = 50;

DWORD TWin32ComPortBackend::ReadLimitMs(int32_t in_count) const
{
    const int64_t multiplier = m_timeouts.ReadTotalMultiplier;
    const int64_t constant = m_timeouts.ReadTotalConstant;
    // A multiplier of -1 ends the read with the first bytes or after the constant.
    const int64_t total = multiplier < 0 ? constant : multiplier * in_count + constant;
    if (total <= 0) return m_timeouts.ReadInterval == MAXDWORD ? 1000 : INFINITE;
    return static_cast<DWORD>(std::min<int64_t>(total + ReadLimitSlackMs, MAXDWORD - 1));
}

int32_t TWin32ComPortBackend::Read(uint8_t* out_bytes, int32_t in_count)
{
    const int32_t received = Overlapped(
        [&](OVERLAPPED* in_overlapped) {
            return ::ReadFile(m_handle.Get(), out_bytes, static_cast<DWORD>(in_count), nullptr, in_overlapped);
        },
        ComPortText::ReadFileFailed, ReadLimitMs(in_count));
    // Clears any line error so that the next transfer is not refused.
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(m_handle.Get(), &errors, &status)) throw EComPort(ComPortText::ClearCommErrorFailed, LastError());
    return received;
}

int TWin32ComPortBackend::Release()
{
    if (!m_handle.IsOpen()) return 0;
    // Output is discarded only while the driver still holds some (a write's time-out already
    // passed then): bytes handed on, which the other side has not read yet, are not ours to
    // take back, or a write followed at once by a close would be lost.
    DWORD purge = PURGE_RXABORT | PURGE_RXCLEAR;
    if (QueuedOutput() != 0) purge |= PURGE_TXABORT | PURGE_TXCLEAR;
    int purgeError = 0;
    if (!::PurgeComm(m_handle.Get(), purge)) purgeError = LastError();
    RestoreAndClose();
    return purgeError;
}

void TWin32ComPortBackend::RestoreAndClose()
{
    if (m_haveOriginalState) ::SetCommState(m_handle.Get(), &m_originalState);
    if (m_haveOriginalTimeouts) ::SetCommTimeouts(m_handle.Get(), &m_originalTimeouts);
    m_handle.Reset();
}

} // namespace

std::unique_ptr<TComPortBackend> OpenComPortBackend(const std::string& in_port,
                                                    const TComPortLineSettings& in_settings,
                                                    const TComPortTimeoutValues& in_timeouts)
{
    return std::make_unique<TWin32ComPortBackend>(in_port, in_settings, in_timeouts);
}
