#include "uDisplayComPort.h"

namespace {

constexpr int32_t NotOpen = 1;
constexpr int32_t NoAnswer = 2;
constexpr int32_t ShortAnswer = 3;
constexpr int32_t NotAllSent = 4;

// The device's time-outs: 1 ms per byte plus 5000 ms, for writes and reads alike.
constexpr int32_t TimeoutMultiplier = 1;
constexpr int32_t TimeoutConstant = 5000;

void SetWriteTimeouts(TComPort& ref_port)
{
    ref_port.Timeouts.SetWriteTotalMultiplier(TimeoutMultiplier);
    ref_port.Timeouts.SetWriteTotalConstant(TimeoutConstant);
}

void SetReadTimeouts(TComPort& ref_port)
{
    ref_port.Timeouts.SetReadTotalMultiplier(TimeoutMultiplier);
    ref_port.Timeouts.SetReadTotalConstant(TimeoutConstant);
}

// Sends one whole frame; NotAllSent when the write time-out passed first (CTS never came).
int32_t SendFrame(TComPort& ref_port, const std::string& in_frame)
{
    SetWriteTimeouts(ref_port);
    const int32_t sent = ref_port.WriteStr(in_frame);
    return sent == static_cast<int32_t>(in_frame.size()) ? 0 : NotAllSent;
}

} // namespace

int32_t TDisplayComPort::ReadDisplayHeader(TSettingsHeader& out_settingsHeader)
{
    if (!isConnected()) return NotOpen;
    TComPort& port = *m_theComPort;
    SetWriteTimeouts(port);
    port.WriteStr("I"); // a request that did not go out simply gets no answer
    SetReadTimeouts(port);
    std::string answer;
    const int32_t received = port.ReadStr(answer, static_cast<int32_t>(TSettingsHeader::FileSize));
    if (received == 0) return NoAnswer;
    if (received != static_cast<int32_t>(TSettingsHeader::FileSize)) return ShortAnswer;
    out_settingsHeader.FromBytes(answer);
    return 0;
}

int32_t TDisplayComPort::WriteDisplayHeader(const TSettingsHeader& in_settingsHeader)
{
    if (!isConnected()) return NotOpen;
    return SendFrame(*m_theComPort, "S" + in_settingsHeader.ToBytes());
}

int32_t TDisplayComPort::WriteEEPROM()
{
    if (!isConnected()) return NotOpen;
    return SendFrame(*m_theComPort, "W");
}

std::string TDisplayComPort::ScanPorts()
{
    std::string result;
    if (m_theComPort == nullptr) return result;
    const std::vector<std::string> names = EnumComPorts();
    if (names.empty()) return result;
    TComPort& port = *m_theComPort;
    TSettingsHeader scratchHeader;
    try {
        for (const std::string& name : names) {
            port.SetPort(name);
            port.Open();
            if (ReadDisplayHeader(scratchHeader) == 0) {
                result = name;
                break;
            }
            port.Close();
        }
    } catch (const EComPort&) {
        // A port that failed mid-transfer is not left open for the next command to reuse.
        try {
            port.Close();
        } catch (const EComPort&) {
        }
        throw;
    }
    port.Close();
    return result;
}

void TDisplayComPort::doOnRxChar(TComPort*, int32_t) {}
