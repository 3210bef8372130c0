/*
 * Builds one command's connection to the device. PreparePort sets up the port in three steps: the
 * device's defaults, then the port settings file, then --port. It also rejects a --timeout-ms
 * shorter than the line needs. TDeviceLink opens the port on the first read, write or store and
 * keeps it open. Every port call runs through Guarded, which closes the port with Abandon and
 * turns an EComPort into ECtlFailure(ExitPortOrDevice). CheckQuiet and CheckSent check the
 * protocol's result codes and also close the port before raising. TTrace stamps each line with the
 * milliseconds since the trace was constructed and writes it to standard error under a mutex.
 */
#include "DeviceLink.h"

#include "ComPortPermissionHint.h"
#include "CtlFailure.h"
#include "CtlFiles.h"
#include "DevicePortDefaults.h"
#include "FileAccess.h"
#include "ConfigFiles.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

// Writes each byte as two upper-case hex digits with a single space between bytes, so "S\x01"
// gives "53 01" and an empty input gives an empty string.
std::string HexBytes(const std::string& in_bytes)
{
    std::string text;
    char digits[4];
    for (const char byte : in_bytes) {
        // The cast to unsigned char makes a byte above 0x7F print as two digits, not as a
        // sign-extended int.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}

} // namespace

TTrace::TTrace(bool in_enabled) : m_enabled(in_enabled), m_start(std::chrono::steady_clock::now()) {}

void TTrace::Line(const std::string& in_text)
{
    // The time is taken before the lock, so a stamp tells when the line was asked for; lines from
    // several threads can therefore appear slightly out of stamp order.
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%10.3f ms] ", milliseconds);
    // The lock keeps a line's stamp, text and end together while units trace from several threads;
    // std::endl flushes each line.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::cerr << stamp << in_text << std::endl;
}

void TTrace::Frame(const std::string& in_port, const char* in_direction, const std::string& in_bytes)
{
    // With tracing off, only the flag is tested; the string joining and hex formatting are
    // skipped.
    if (m_enabled) Line(in_port + " " + in_direction + " " + HexBytes(in_bytes));
}

void TTrace::Note(const std::string& in_port, const std::string& in_text)
{
    if (m_enabled) Line(in_port + " " + in_text);
}

void PreparePort(TComPort& ref_port, const TPortChoice& in_choice)
{
    SetDevicePortDefaults(ref_port);
    std::filesystem::path file = PathOfArgument(in_choice.ConfigFile);
    // With no --config the default file is used even if it does not exist; only a --config file
    // must exist.
    if (in_choice.ConfigFile.empty()) {
        file = PortSettingsFile(ThisProgramConfigPlaces());
    } else if (!FileExists(file, "port settings file")) {
        throw ECtlFailure(ExitFile, "port settings file " + AbsolutePathText(file) + " does not exist");
    }
    // The same first port as the window's when there is no file; a --port replaces it anyway.
    if (in_choice.Port.empty()) ChooseStartPort(ref_port, file);
    // The error_code form of is_directory yields false for a missing path instead of throwing, so
    // only an existing folder is rejected here.
    std::error_code notThere;
    if (std::filesystem::is_directory(file, notThere))
        throw ECtlFailure(ExitFile, "port settings file " + AbsolutePathText(file) + " is a folder, not a file");
    try {
        ref_port.LoadSettings(stIniFile, file.u8string());
    } catch (const EComPort& error) {
        // The system's reason is added only when the exception carries a cause.
        const std::string reason = error.Cause() ? ": " + EnglishErrorText(error.Cause()) : "";
        throw ECtlFailure(ExitFile, "port settings file " + AbsolutePathText(file) + ": " + error.what() + reason);
    }
    // --port is applied after the file, so it replaces the port the file names.
    if (!in_choice.Port.empty()) ref_port.SetPort(in_choice.Port);
    // A read that ends while the answer is still on the line leaves its rest to the next
    // request, which then takes it for its own answer.
    const int32_t shortest = TDisplayComPort::ShortestTimeoutConstant(ref_port);
    // This check runs after the settings file and --port, so it uses the port's final baud rate.
    // It fails with ExitUsage because the option is at fault, and the message gives the lowest
    // accepted value.
    if (in_choice.Timeouts.Constant < shortest)
        throw ECtlFailure(ExitUsage, "--timeout-ms " + std::to_string(in_choice.Timeouts.Constant) +
                                         " is shorter than the line needs: 33 bytes at " +
                                         std::to_string(ref_port.BitsPerSecond()) + " baud take " +
                                         std::to_string(TDisplayComPort::FrameLineTimeMs(ref_port)) +
                                         " ms; give at least " + std::to_string(shortest));
}

std::string PortErrorText(const std::string& in_port, const EComPort& in_error)
{
    std::string text = "port " + in_port + ": " + in_error.what();
    // The system's reason is added only for a positive error number; a hint, when there is one,
    // goes on its own line.
    if (in_error.ErrorNumber() > 0) text += ": " + EnglishErrorText(in_error.ErrorNumber());
    const std::string hint = PortPermissionHint(in_port, in_error.ErrorNumber());
    if (!hint.empty()) text += "\n" + hint;
    return text;
}

// m_port is declared before m_device, so it exists when its address is passed. PreparePort runs in
// the body, and the port is not opened until a later call.
TDeviceLink::TDeviceLink(const TPortChoice& in_choice, TTrace& ref_trace)
    : m_device(&m_port, in_choice.Timeouts), m_trace(ref_trace)
{
    PreparePort(m_port, in_choice);
}

// Abandon swallows the port's exceptions, so the destructor raises none of them.
TDeviceLink::~TDeviceLink() { Abandon(); }

void TDeviceLink::Close()
{
    // Because Close runs through Guarded, a failing disconnect raises ExitPortOrDevice, and
    // Guarded's Abandon then tries the disconnect once more quietly.
    Guarded([this] { m_device.doDisConnect(); });
}

void TDeviceLink::Abandon()
{
    // A port that failed is not kept: the next command must not reuse a dead handle.
    try {
        m_device.doDisConnect();
    } catch (const EComPort&) {
    }
}

// The return type follows the action, so this wraps both void calls and those that return a result
// code. Only EComPort is translated; any other exception passes through unchanged.
template <typename Action>
auto TDeviceLink::Guarded(Action in_action) -> decltype(in_action())
{
    try {
        return in_action();
    } catch (const EComPort& error) {
        Abandon();
        throw ECtlFailure(ExitPortOrDevice, PortErrorText(PortName(), error));
    }
}

void TDeviceLink::Open()
{
    // Every operation calls Open, so the first one opens the port and later ones reuse it.
    if (m_device.isConnected()) return;
    Guarded([this] { m_device.doConnect(); });
}

void TDeviceLink::CheckQuiet(int32_t in_result)
{
    // Only LineNeverQuiet is handled here; every other result, failures included, is left to the
    // caller.
    if (in_result != TDisplayComPort::LineNeverQuiet) return;
    Abandon();
    throw ECtlFailure(ExitPortOrDevice, "port " + PortName() + ": bytes kept coming for " +
                                            std::to_string(m_device.AnswerTimeMs()) +
                                            " ms before the command could be sent (a device that does not stop sending?); "
                                            "nothing was sent");
}

bool TDeviceLink::TryReadHeader(TSettingsHeader& out_header)
{
    Open();
    m_trace.Frame(PortName(), ">", "I");
    const int32_t result = Guarded([&] { return m_device.ReadDisplayHeader(out_header); });
    // The quiet check comes first, so a line that never became quiet raises instead of yielding
    // false.
    CheckQuiet(result);
    if (result != 0) {
        m_trace.Note(PortName(), "< no full header");
        // The port is closed, so a later call on this link opens it again.
        Abandon();
        return false;
    }
    m_trace.Frame(PortName(), "<", out_header.ToBytes());
    return true;
}

TSettingsHeader TDeviceLink::ReadHeader()
{
    TSettingsHeader header;
    if (TryReadHeader(header)) return header;
    throw ECtlFailure(ExitPortOrDevice, "port " + PortName() + ": no full header (32 bytes) came back within " +
                                            std::to_string(m_device.AnswerTimeMs()) +
                                            " ms; a late answer may still come, and the next command could take it "
                                            "for its own: give a slow device more time (--timeout-ms)");
}

TSettingsHeader TDeviceLink::ReadAgreedHeader()
{
    // Reads 2 and 3 are each compared with the read just before them. For example, with A≠B and
    // B=C it returns C after three reads; a ReadHeader that raises ends the loop early.
    TSettingsHeader previous = ReadHeader();
    for (int read = 2; read <= 3; ++read) {
        const TSettingsHeader next = ReadHeader();
        if (next.ToBytes() == previous.ToBytes()) return next;
        m_trace.Note(PortName(), "answers differ: one of them may be a late answer to an earlier request");
        previous = next;
    }
    // As with the other failures, the port is closed before raising.
    Abandon();
    throw ECtlFailure(ExitPortOrDevice, "port " + PortName() +
                                            ": three answers in a row differed (late answers to earlier requests?)");
}

void TDeviceLink::CheckSent(std::size_t in_frameSize, int32_t in_result)
{
    // 0 means the whole frame went out; any other result except LineNeverQuiet is reported with
    // the frame's size.
    CheckQuiet(in_result);
    if (in_result == 0) return;
    Abandon();
    throw ECtlFailure(ExitPortOrDevice,
                      "port " + PortName() + ": not all " + std::to_string(in_frameSize) +
                          " bytes went out within the write time-out (is the device connected and ready?)");
}

void TDeviceLink::WriteHeader(const TSettingsHeader& in_header)
{
    Open();
    // The frame is built here only for the trace and for the byte count in CheckSent's message;
    // WriteDisplayHeader is given the header itself.
    const std::string frame = "S" + in_header.ToBytes();
    m_trace.Frame(PortName(), ">", frame);
    CheckSent(frame.size(), Guarded([&] { return m_device.WriteDisplayHeader(in_header); }));
}

void TDeviceLink::Store()
{
    Open();
    m_trace.Frame(PortName(), ">", "W");
    // The store request is traced as the single byte "W", so CheckSent is given 1.
    CheckSent(1, Guarded([&] { return m_device.WriteEEPROM(); }));
}
