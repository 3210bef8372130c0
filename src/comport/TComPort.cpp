/*
 * Implements the port on top of a backend object that exists only while the port is open. Open
 * builds it from the current line settings and time-outs, Close takes it away and lets it release
 * the device, and reads and writes pass straight to it. Time-out changes reach an open port
 * through ApplyTimeouts. Open, Close and the cancel calls share one mutex, so a cancel from
 * another thread is not lost between building the backend and storing it. The port list comes from
 * a replaceable function, else from the system, and is sorted by name.
 */
#include "TComPort.h"

#include "ComPortBackend.h"
#include "ComPortSettingsTexts.h"
#include "IntegerText.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

namespace {

std::string ErrorMessage(const std::string& in_text, int in_errorNumber)
{
    // An error number of zero or below adds nothing: ("WriteFile function failed", 0) gives the
    // text alone, while 5 gives "WriteFile function failed (Error: 5)".
    if (in_errorNumber <= 0) return in_text;
    return in_text + " (Error: " + std::to_string(in_errorNumber) + ")";
}

// A named rate's text is its number of bits per second.
int32_t BaudRateValue(TBaudRate in_baudRate, int32_t in_customBaudRate)
{
    // A named rate indexes the text table by its enum value (br9600 reads its entry and converts
    // it); brCustom returns CustomBaudRate as stored.
    return in_baudRate == brCustom ? in_customBaudRate : StrToInt(ComPortSettingsTexts::BaudRates()[in_baudRate]);
}

} // namespace

EComPort::EComPort(const std::string& in_text, int in_errorNumber, std::error_code in_cause)
    : std::runtime_error(ErrorMessage(in_text, in_errorNumber)), m_errorNumber(in_errorNumber), m_cause(in_cause)
{
}

// ---- time-outs ----

template <typename T>
void TComTimeouts::Change(T& ref_held, T in_value)
{
    // An equal value returns before ApplyTimeouts, so repeating a value on an open port makes no
    // backend call.
    if (in_value == ref_held) return;
    ref_held = in_value;
    // The new value is already held when this runs, so anything it raises leaves the component
    // holding the new value.
    m_owner.ApplyTimeouts();
}

void TComTimeouts::SetReadInterval(uint32_t in_value) { Change(m_values.ReadInterval, in_value); }
void TComTimeouts::SetReadTotalMultiplier(int32_t in_value) { Change(m_values.ReadTotalMultiplier, in_value); }
void TComTimeouts::SetReadTotalConstant(int32_t in_value) { Change(m_values.ReadTotalConstant, in_value); }
void TComTimeouts::SetWriteTotalMultiplier(int32_t in_value) { Change(m_values.WriteTotalMultiplier, in_value); }
void TComTimeouts::SetWriteTotalConstant(int32_t in_value) { Change(m_values.WriteTotalConstant, in_value); }

// ---- the port ----

TComPort::TComPort(std::string in_name) : Timeouts(*this), m_name(std::move(in_name)) {}

TComPort::~TComPort()
{
    // A destructor must not throw; a failed discard on the way out changes nothing for anyone.
    try {
        Close();
    } catch (const EComPort&) {
    }
}

void TComPort::SetPort(const std::string& in_port)
{
    if (in_port == m_port) return;
    if (!Connected()) {
        m_port = in_port;
        return;
    }
    // The new name is stored before Open, so if Open raises, the port stays closed under the new
    // name.
    Close();
    m_port = in_port;
    Open();
}

bool TComPort::Connected() const { return m_backend != nullptr; }

int32_t TComPort::BitsPerSecond() const { return BaudRateValue(m_baudRate, m_customBaudRate); }

void TComPort::Open()
{
    if (Connected()) return;
    if (OnBeforeOpen) OnBeforeOpen(this);
    // The backend is built outside the lock, so a slow open does not block CancelTransfers. If it
    // raises, m_backend stays empty and OnAfterOpen does not fire.
    std::unique_ptr<TComPortBackend> backend = OpenComPortBackend(m_port, LineSettings(), Timeouts.m_values);
    {
        // A cancel that came while the port was opening holds for its transfers too.
        std::lock_guard<std::mutex> lock(m_cancelMutex);
        // A cancel that came before the backend existed only set the flag, so it is passed on
        // here.
        if (m_cancelled) backend->Cancel();
        m_backend = std::move(backend);
    }
    if (OnAfterOpen) OnAfterOpen(this);
}

void TComPort::Close()
{
    if (!Connected()) return;
    if (OnBeforeClose) OnBeforeClose(this);
    // The port counts as closed even when discarding fails: the device is released anyway.
    std::unique_ptr<TComPortBackend> backend;
    {
        std::lock_guard<std::mutex> lock(m_cancelMutex);
        // Taking the backend under the lock makes Connected false and keeps CancelTransfers from
        // reaching a backend that is being closed. If backend->Close raises, OnAfterClose is
        // skipped, but the port is already closed.
        backend = std::move(m_backend);
    }
    backend->Close();
    if (OnAfterClose) OnAfterClose(this);
}

void TComPort::CancelTransfers()
{
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    m_cancelled = true;
    if (m_backend) m_backend->Cancel();
}

void TComPort::ResetCancel()
{
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    m_cancelled = false;
    if (m_backend) m_backend->ResetCancel();
}

bool TComPort::TransfersCancelled() const
{
    std::lock_guard<std::mutex> lock(m_cancelMutex);
    return m_cancelled;
}

int32_t TComPort::WriteStr(const std::string& in_str)
{
    if (!Connected()) throw EComPort(ComPortText::WriteFileFailed);
    // An empty string returns 0 without reaching the backend.
    if (in_str.empty()) return 0;
    return m_backend->Write(reinterpret_cast<const uint8_t*>(in_str.data()), static_cast<int32_t>(in_str.size()));
}

int32_t TComPort::ReadStr(std::string& out_str, int32_t in_count)
{
    if (!Connected()) throw EComPort(ComPortText::ReadFileFailed);
    // A negative count is treated as zero: no read is made and out_str becomes empty. Otherwise
    // the string is cut to what arrived, so asking for 32 and receiving 20 leaves 20 characters.
    std::string bytes(static_cast<std::size_t>(std::max<int32_t>(in_count, 0)), '\0');
    int32_t received = 0;
    if (in_count > 0) received = m_backend->Read(reinterpret_cast<uint8_t*>(bytes.data()), in_count);
    bytes.resize(static_cast<std::size_t>(received));
    out_str = std::move(bytes);
    return received;
}

TComPortLineSettings TComPort::LineSettings() const
{
    TComPortLineSettings settings;
    settings.BaudRate = BitsPerSecond();
    settings.DataBits = m_dataBits;
    settings.StopBits = m_stopBits;
    settings.Parity = Parity.Bits;
    settings.FlowControl = FlowControl;
    settings.Buffer = Buffer;
    return settings;
}

void TComPort::ApplyLineSettings()
{
    if (Connected()) m_backend->SetLineSettings(LineSettings());
}

void TComPort::ApplyTimeouts()
{
    if (Connected()) m_backend->SetTimeouts(Timeouts.m_values);
}

// ---- the list of ports ----

namespace {

std::mutex g_listerMutex;
TComPortInfoLister g_lister; // empty: the system's list

// Case-insensitive, character by character: COM1 < COM10 < COM3.
bool ComPortNameLess(const std::string& in_left, const std::string& in_right)
{
    // Characters are compared through tolower as unsigned char. For "COM10" against "COM3", '1' <
    // '3' decides at the fourth character, and "com1" equals "COM1".
    return std::lexicographical_compare(in_left.begin(), in_left.end(), in_right.begin(), in_right.end(),
                                        [](unsigned char a, unsigned char b) { return std::tolower(a) < std::tolower(b); });
}

} // namespace

std::vector<TComPortInfo> EnumComPortInfos()
{
    TComPortInfoLister lister;
    {
        std::lock_guard<std::mutex> lock(g_listerMutex);
        // The lister is copied under the lock and called outside it, so a long-running lister does
        // not hold the mutex.
        lister = g_lister;
    }
    std::vector<TComPortInfo> ports = lister ? lister() : SystemComPorts();
    // The stable sort keeps the lister's own order among names that differ only in case.
    std::stable_sort(ports.begin(), ports.end(), [](const TComPortInfo& in_left, const TComPortInfo& in_right) {
        return ComPortNameLess(in_left.Port, in_right.Port);
    });
    return ports;
}

std::vector<std::string> EnumComPorts()
{
    std::vector<std::string> names;
    for (auto& port : EnumComPortInfos()) names.push_back(std::move(port.Port));
    return names;
}

void SetComPortInfoLister(TComPortInfoLister in_lister)
{
    std::lock_guard<std::mutex> lock(g_listerMutex);
    g_lister = std::move(in_lister);
}

void SetComPortLister(TComPortLister in_lister)
{
    if (!in_lister) return SetComPortInfoLister(nullptr);
    SetComPortInfoLister([names = std::move(in_lister)] {
        std::vector<TComPortInfo> ports;
        // Only Port is filled; all other fields stay empty.
        for (auto& name : names()) ports.push_back(TComPortInfo{std::move(name), {}, {}, {}, {}, {}, {}, {}});
        return ports;
    });
}
