#include "uDisplayComPort.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t NotOpen = 1;
constexpr int32_t NoAnswer = 2;
constexpr int32_t ShortAnswer = 3;
constexpr int32_t NotAllSent = 4;

// Lends the protocol's time-outs to the port for one exchange: the port is shared with the
// window's other users, whose time-outs it keeps.
class TExchangeTimeouts {
public:
    TExchangeTimeouts(TComPort& ref_port, const TProtocolTimeouts& in_timeouts)
        : m_port(ref_port),
          m_readMultiplier(ref_port.Timeouts.ReadTotalMultiplier()),
          m_readConstant(ref_port.Timeouts.ReadTotalConstant()),
          m_writeMultiplier(ref_port.Timeouts.WriteTotalMultiplier()),
          m_writeConstant(ref_port.Timeouts.WriteTotalConstant())
    {
        try {
            Set(in_timeouts.Multiplier, in_timeouts.Constant, in_timeouts.Multiplier, in_timeouts.Constant);
        } catch (const EComPort&) {
            Restore();
            throw;
        }
    }
    ~TExchangeTimeouts() { Restore(); }
    TExchangeTimeouts(const TExchangeTimeouts&) = delete;
    TExchangeTimeouts& operator=(const TExchangeTimeouts&) = delete;

private:
    void Set(int32_t in_readMultiplier, int32_t in_readConstant, int32_t in_writeMultiplier,
             int32_t in_writeConstant)
    {
        m_port.Timeouts.SetReadTotalMultiplier(in_readMultiplier);
        m_port.Timeouts.SetReadTotalConstant(in_readConstant);
        m_port.Timeouts.SetWriteTotalMultiplier(in_writeMultiplier);
        m_port.Timeouts.SetWriteTotalConstant(in_writeConstant);
    }
    // A port that cannot take its values back is broken; the exchange's own error, or the
    // next command, reports that.
    void Restore() noexcept
    {
        try {
            Set(m_readMultiplier, m_readConstant, m_writeMultiplier, m_writeConstant);
        } catch (const EComPort&) {
        }
    }

    TComPort& m_port;
    int32_t m_readMultiplier, m_readConstant, m_writeMultiplier, m_writeConstant;
};

// Sends one whole frame; NotAllSent when the write time-out passed first (CTS never came).
int32_t SendFrame(TComPort& ref_port, const std::string& in_frame)
{
    const int32_t sent = ref_port.WriteStr(in_frame);
    return sent == static_cast<int32_t>(in_frame.size()) ? 0 : NotAllSent;
}

} // namespace

TDisplayComPort::TDisplayComPort(TComPort* ref_theComPort, TProtocolTimeouts in_timeouts)
    : CGenericComPort(ref_theComPort), m_timeouts(in_timeouts)
{
}

int32_t TDisplayComPort::FrameLineTimeMs(const TComPort& in_port)
{
    const int64_t bitsPerSecond = std::max<int32_t>(in_port.BitsPerSecond(), 1);
    const int64_t frameBits = (static_cast<int64_t>(TSettingsHeader::FileSize) + 1) * 10;
    return static_cast<int32_t>(std::min<int64_t>((frameBits * 1000 + bitsPerSecond - 1) / bitsPerSecond, INT32_MAX / 2));
}

int32_t TDisplayComPort::ReadDisplayHeader(TSettingsHeader& out_settingsHeader)
{
    if (!isConnected()) return NotOpen;
    TComPort& port = *m_theComPort;
    const TExchangeTimeouts timeouts(port, m_timeouts);
    port.WriteStr("I"); // a request that did not go out simply gets no answer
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
    const TExchangeTimeouts timeouts(*m_theComPort, m_timeouts);
    return SendFrame(*m_theComPort, "S" + in_settingsHeader.ToBytes());
}

int32_t TDisplayComPort::WriteEEPROM()
{
    if (!isConnected()) return NotOpen;
    const TExchangeTimeouts timeouts(*m_theComPort, m_timeouts);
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
