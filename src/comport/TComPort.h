#pragma once
// The serial port component: one port with its line settings, total time-outs, exclusive
// open, raw 8-bit transfers and the error type EComPort. The operating system's side lives
// in one backend file per system behind ComPortBackend.h.
//
// What each backend does with the settings at Open (and when they change on an open port).
// "Refused": Open fails with "SetCommState function failed" and the system's "invalid
// argument" number, and the port stays closed; a setting is refused, never dropped, when
// the line would not behave as asked. "Ignored": nothing on the line depends on it.
//
//   Setting                         Win32 (DCB, COMMTIMEOUTS)   POSIX (termios)
//   BaudRate, CustomBaudRate        applied                     applied (rates without a B
//                                                               constant: Linux only, else refused)
//   DataBits, Parity None/Odd/Even  applied                     applied
//   Parity Mark/Space               applied                     applied where termios has
//                                                               CMSPAR (Linux), else refused
//   StopBits 1.5 / 2                1.5 only with 5 data bits, 2 only with 6 to 8; else refused
//   OutCTSFlow, rtsHandshake        applied                     applied as one flag (CRTSCTS):
//                                                               either one turns on both
//   rtsEnable/Disable, dtrEnable/Disable  applied               applied where the tty has
//                                                               modem lines (a pty has none)
//   OutDSRFlow, dtrHandshake, rtsToggle   applied               refused
//   XonXoffIn/Out                   applied (XON 0x11, XOFF 0x13, limits a quarter of
//                                   the input buffer)           applied; limits the driver's own
//   Buffer sizes                    applied                     ignored (the driver's own)
//   Timeouts, all five              applied by the driver       applied by the component, with
//                                                               the same meaning
//   Events, TriggersOnRxChar        ignored: no line event is watched on either

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

enum TBaudRate {
    brCustom, br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200,
    br38400, br56000, br57600, br115200, br128000, br256000
};
enum TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum TDTRFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum TComEvent { evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full };
enum TComError { ceFrame, ceRxParity, ceOverrun, ceBreak, ceIO, ceMode, ceRxOver, ceTxFull };
enum TStoredProp { spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers };
enum TStoreType { stRegistry, stIniFile };

using TComEvents = std::set<TComEvent>;
using TComErrors = std::set<TComError>;
using TStoredProps = std::set<TStoredProp>;

// The component's failure texts.
namespace ComPortText {
inline constexpr const char* OpenFailed = "Unable to open com port";
inline constexpr const char* SetupCommFailed = "SetupComm function failed";
inline constexpr const char* SetCommStateFailed = "SetCommState function failed";
inline constexpr const char* SetCommTimeoutsFailed = "SetCommTimeouts failed";
inline constexpr const char* GetCommTimeoutsFailed = "GetCommTimeouts function failed";
inline constexpr const char* GetCommModemStatusFailed = "GetCommModemStatus function failed";
inline constexpr const char* WriteFileFailed = "WriteFile function failed";
inline constexpr const char* ReadFileFailed = "ReadFile function failed";
inline constexpr const char* ClearCommErrorFailed = "ClearCommError function failed";
inline constexpr const char* PurgeCommFailed = "PurgeComm function failed";
inline constexpr const char* StoreFailed = "Failed to store settings";
inline constexpr const char* LoadFailed = "Failed to load settings";
} // namespace ComPortText

// A failure of the serial port. The message is the text, followed by " (Error: %d)" with
// the operating system's error number when that number is greater than zero.
class EComPort : public std::runtime_error {
public:
    EComPort(const std::string& in_text, int in_errorNumber = 0, std::error_code in_cause = {});
    int ErrorNumber() const { return m_errorNumber; }
    // Why a settings file could not be loaded (the file's own error), for a caller that names
    // it; the message keeps the port's short text.
    const std::error_code& Cause() const { return m_cause; }

private:
    int m_errorNumber;
    std::error_code m_cause;
};

class TComPort;

using TNotifyEvent = std::function<void(TComPort* Sender)>;
using TRxCharEvent = std::function<void(TComPort* Sender, int32_t Count)>;
using TRxBufEvent = std::function<void(TComPort* Sender, const uint8_t* Buffer, int32_t Count)>;
using TComSignalEvent = std::function<void(TComPort* Sender, bool OnOff)>;
using TComErrorEvent = std::function<void(TComPort* Sender, const TComErrors& Errors)>;

struct TComParity {
    TParityBits Bits = prNone;
};

struct TComFlowControl {
    bool OutCTSFlow = false;
    bool OutDSRFlow = false;
    TDTRFlowControl ControlDTR = dtrDisable;
    TRTSFlowControl ControlRTS = rtsDisable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
};

struct TComBuffer {
    int32_t InputSize = 1024;
    int32_t OutputSize = 1024;
};

// The time-out values as the backend takes them, with the component's defaults.
struct TComPortTimeoutValues {
    uint32_t ReadInterval = 0xFFFFFFFFu;
    int32_t ReadTotalMultiplier = 0;
    int32_t ReadTotalConstant = 0;
    int32_t WriteTotalMultiplier = 100;
    int32_t WriteTotalConstant = 1000;
};

// Total time-outs in milliseconds: multiplier × bytes + constant. A change of a held value
// is applied at once to an open port; writing the same value does nothing.
class TComTimeouts {
public:
    uint32_t ReadInterval() const { return m_values.ReadInterval; }
    int32_t ReadTotalMultiplier() const { return m_values.ReadTotalMultiplier; }
    int32_t ReadTotalConstant() const { return m_values.ReadTotalConstant; }
    int32_t WriteTotalMultiplier() const { return m_values.WriteTotalMultiplier; }
    int32_t WriteTotalConstant() const { return m_values.WriteTotalConstant; }

    void SetReadInterval(uint32_t in_value);
    void SetReadTotalMultiplier(int32_t in_value);
    void SetReadTotalConstant(int32_t in_value);
    void SetWriteTotalMultiplier(int32_t in_value);
    void SetWriteTotalConstant(int32_t in_value);

private:
    friend class TComPort;
    explicit TComTimeouts(TComPort& ref_owner) : m_owner(ref_owner) {}
    template <typename T>
    void Change(T& ref_held, T in_value);

    TComPort& m_owner;
    TComPortTimeoutValues m_values;
};

class TComPortBackend;
struct TComPortLineSettings;

class TComPort {
public:
    // in_name names the component; it is the section name in the settings file.
    explicit TComPort(std::string in_name = "ComPort1");
    ~TComPort(); // closes the port
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    const std::string& Name() const { return m_name; }

    // The device name ("COM10", "/dev/ttyUSB0"). Setting another name while open closes the
    // port and opens it again under the new name; while closed the name is only stored.
    const std::string& Port() const { return m_port; }
    void SetPort(const std::string& in_port);

    TBaudRate BaudRate() const { return m_baudRate; }
    void SetBaudRate(TBaudRate in_value) { m_baudRate = in_value; }
    int32_t CustomBaudRate() const { return m_customBaudRate; }
    void SetCustomBaudRate(int32_t in_value) { m_customBaudRate = in_value; }
    // The rate in bits per second that BaudRate (with CustomBaudRate) stands for.
    int32_t BitsPerSecond() const;
    TDataBits DataBits() const { return m_dataBits; }
    void SetDataBits(TDataBits in_value) { m_dataBits = in_value; }
    TStopBits StopBits() const { return m_stopBits; }
    void SetStopBits(TStopBits in_value) { m_stopBits = in_value; }

    // Line settings, buffers and events take effect at the next Open (LoadSettings also
    // applies the line settings to an open port).
    TComParity Parity;
    TComFlowControl FlowControl;
    TComBuffer Buffer;
    TComTimeouts Timeouts;
    TComEvents Events = {evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full};
    bool TriggersOnRxChar = true;
    TStoredProps StoredProps = {spBasic};

    // Events. The open and close events fire; line events may stay unwatched.
    TNotifyEvent OnAfterOpen, OnAfterClose, OnBeforeOpen, OnBeforeClose;
    TRxCharEvent OnRxChar;
    TRxBufEvent OnRxBuf;
    TNotifyEvent OnTxEmpty, OnBreak, OnRing, OnRxFlag, OnRx80Full;
    TComSignalEvent OnCTSChange, OnDSRChange, OnRLSDChange;
    TComErrorEvent OnError;

    // Opens the named device exclusively and applies buffers, line settings and time-outs;
    // does nothing when already open. A port that another program holds (on POSIX: its lock
    // file, or, on Linux, any other process that has it open) raises "Unable to open com
    // port" with the system's "busy" number. Raises EComPort; a failed open gives back all
    // it took (lock, exclusive access, the line settings it found) and leaves the port closed.
    void Open();
    // Discards pending input and output, puts back the line settings the open found and
    // releases the device; does nothing when closed.
    void Close();
    bool Connected() const;

    // Sends the low eight bits of each character; blocks until all went out or the total
    // write time-out passed (a total of 0 waits without limit). Returns the number of bytes
    // sent; bytes still queued in the driver when the time-out passed are discarded and not
    // counted. Raises EComPort.
    int32_t WriteStr(const std::string& in_str);
    // Waits for in_count bytes or the total read time-out, whichever comes first, by the
    // rules of Windows' COMMTIMEOUTS: with zero totals the largest ReadInterval takes only
    // what waits and any other waits without limit; an interval between ends the read when
    // the line stays quiet that long after a byte; the largest interval with a multiplier
    // of -1 ends it with the first bytes or after the constant. A vanished device ends the
    // wait at once with EComPort. Str receives one character per byte.
    int32_t ReadStr(std::string& out_str, int32_t in_count);

    // Cancelling transfers from another thread (a search that found its device, a window
    // that closes while its worker thread waits for the device):
    // - CancelTransfers() may be called from any thread at any time, also while the port is
    //   closed or opening. The ReadStr or WriteStr in progress returns at once with the
    //   bytes it has (a write's bytes not yet sent are discarded and not counted), and so
    //   does every later one, until ResetCancel(): a cancel that comes just before a
    //   transfer starts is not lost. Nothing is raised.
    // - Open and Close work as ever; Close after a cancel gives everything back as always.
    // - ResetCancel() ends the cancelled state; call it from the thread that uses the port,
    //   before the next command that is to transfer again.
    // POSIX waits on the port and an eventfd (a pipe where there is none) at once; Win32
    // uses overlapped transfers that a cancel ends with CancelIoEx.
    void CancelTransfers();
    void ResetCancel();
    bool TransfersCancelled() const;

    // The basic settings in an INI file (section Name()): Port, BaudRate, CustomBaudRate,
    // StopBits, DataBits, Parity, FlowControl. Raise EComPort("Failed to ... settings");
    // a failure to apply loaded settings to an open port raises the port's own error.
    void LoadSettings(TStoreType in_storeType, const std::string& in_regIniPath);
    void StoreSettings(TStoreType in_storeType, const std::string& in_regIniPath);

private:
    friend class TComTimeouts;
    void ApplyTimeouts();
    TComPortLineSettings LineSettings() const;
    void ApplyLineSettings(); // on an open port; LoadSettings ends with it

    std::string m_name;
    std::string m_port;
    TBaudRate m_baudRate = br9600;
    int32_t m_customBaudRate = 9600;
    TDataBits m_dataBits = dbEight;
    TStopBits m_stopBits = sbOneStopBit;
    std::unique_ptr<TComPortBackend> m_backend; // set while open
    // Guards m_cancelled and the setting and taking of m_backend against CancelTransfers on
    // another thread; the thread that uses the port reads m_backend without it.
    mutable std::mutex m_cancelMutex;
    bool m_cancelled = false;
};

// What the system knows about one serial port.
struct TComPortInfo {
    std::string Port;        // the name EnumComPorts lists
    std::string Description; // one line for people, e.g. "FTDI FT232R USB UART"; may be empty
    std::string Driver;      // Linux: the driver's name; may be empty
    std::string VendorId;    // USB: the vendor and product id as four hex digits; else empty
    std::string ProductId;
    std::string Manufacturer; // USB: the device's own strings; empty when unknown
    std::string Product;
    std::string SerialNumber;
};

// The system's serial ports, sorted case-insensitively with digits compared as characters
// (COM1, COM10, COM3). Listing opens no device.
std::vector<std::string> EnumComPorts();
// The same ports in the same order, each with what the system knows about it.
std::vector<TComPortInfo> EnumComPortInfos();

// Replaces where EnumComPorts and EnumComPortInfos take their ports from (tests list
// pseudo-terminals); an empty function restores the system's list. The second form also
// gives descriptions.
using TComPortLister = std::function<std::vector<std::string>()>;
void SetComPortLister(TComPortLister in_lister);
using TComPortInfoLister = std::function<std::vector<TComPortInfo>()>;
void SetComPortInfoLister(TComPortInfoLister in_lister);
