#include "uDisplayComPort.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

constexpr int32_t NotOpen = TDisplayComPort::PortNotOpen;
constexpr int32_t NoAnswer = TDisplayComPort::NoAnswer;
constexpr int32_t ShortAnswer = TDisplayComPort::ShortAnswer;
constexpr int32_t NotAllSent = TDisplayComPort::NotAllSent;
constexpr int32_t NeverQuiet = TDisplayComPort::LineNeverQuiet;

// Lends the protocol's time-outs to the port for one exchange: the port is shared with the
// window's other users, whose time-outs it keeps.
class TExchangeTimeouts {
public:
    TExchangeTimeouts(TComPort& ref_port, const TProtocolTimeouts& in_timeouts)
        : m_port(ref_port),
          m_timeouts(in_timeouts),
          m_readInterval(ref_port.Timeouts.ReadInterval()),
          m_readMultiplier(ref_port.Timeouts.ReadTotalMultiplier()),
          m_readConstant(ref_port.Timeouts.ReadTotalConstant()),
          m_writeMultiplier(ref_port.Timeouts.WriteTotalMultiplier()),
          m_writeConstant(ref_port.Timeouts.WriteTotalConstant())
    {
        try {
            Lend();
        } catch (const EComPort&) {
            Restore();
            throw;
        }
    }
    // The protocol's time-outs (again, after the line was made quiet).
    void Lend() { Set(m_readInterval, m_timeouts.Multiplier, m_timeouts.Constant, m_timeouts.Multiplier, m_timeouts.Constant); }
    ~TExchangeTimeouts() { Restore(); }
    TExchangeTimeouts(const TExchangeTimeouts&) = delete;
    TExchangeTimeouts& operator=(const TExchangeTimeouts&) = delete;

private:
    void Set(uint32_t in_readInterval, int32_t in_readMultiplier, int32_t in_readConstant, int32_t in_writeMultiplier,
             int32_t in_writeConstant)
    {
        m_port.Timeouts.SetReadInterval(in_readInterval);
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
            Set(m_readInterval, m_readMultiplier, m_readConstant, m_writeMultiplier, m_writeConstant);
        } catch (const EComPort&) {
        }
    }

    TComPort& m_port;
    TProtocolTimeouts m_timeouts;
    uint32_t m_readInterval;
    int32_t m_readMultiplier, m_readConstant, m_writeMultiplier, m_writeConstant;
};

// Waits until no byte has come for the port's quiet time, discarding what came: the rest of an answer
// that an earlier request gave up on (in this program or one before) would otherwise be
// taken for the start of the next answer. 0 when the line became quiet, NeverQuiet when
// bytes kept coming for longer than in_limitMs (a device that does not stop talking).
int32_t QuietLine(TComPort& ref_port, TExchangeTimeouts& ref_lent, int32_t in_limitMs)
{
    // Each read lasts the quiet time; one that brings nothing ends the wait. (Not the mode that
    // ends a read with the first bytes: Wine's serial port waits without limit in it.)
    ref_port.Timeouts.SetReadInterval(0);
    ref_port.Timeouts.SetReadTotalMultiplier(0);
    ref_port.Timeouts.SetReadTotalConstant(TDisplayComPort::QuietTimeMs(ref_port));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(in_limitMs);
    std::string discarded;
    int32_t result = 0;
    while (result == 0 && ref_port.ReadStr(discarded, 256) > 0)
        if (std::chrono::steady_clock::now() > limit) result = NeverQuiet;
    ref_lent.Lend();
    return result;
}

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
    return LineTimeMs(in_port, static_cast<int32_t>(TSettingsHeader::FileSize) + 1);
}

int32_t TDisplayComPort::QuietTimeMs(const TComPort& in_port) { return LineTimeMs(in_port, QuietCharacters); }

int32_t TDisplayComPort::LineTimeMs(const TComPort& in_port, int32_t in_bytes)
{
    const int64_t bitsPerSecond = std::max<int32_t>(in_port.BitsPerSecond(), 1);
    const int64_t bits = static_cast<int64_t>(in_bytes) * 10;
    return static_cast<int32_t>(std::min<int64_t>((bits * 1000 + bitsPerSecond - 1) / bitsPerSecond, INT32_MAX / 2));
}

int32_t TDisplayComPort::ReadDisplayHeader(TSettingsHeader& out_settingsHeader)
{
    if (!isConnected()) return NotOpen;
    TComPort& port = *m_theComPort;
    TExchangeTimeouts timeouts(port, m_timeouts);
    if (const int32_t noisy = QuietLine(port, timeouts, AnswerTimeMs())) return noisy;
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
    TExchangeTimeouts timeouts(*m_theComPort, m_timeouts);
    if (const int32_t noisy = QuietLine(*m_theComPort, timeouts, AnswerTimeMs())) return noisy;
    return SendFrame(*m_theComPort, "S" + in_settingsHeader.ToBytes());
}

int32_t TDisplayComPort::WriteEEPROM()
{
    if (!isConnected()) return NotOpen;
    TExchangeTimeouts timeouts(*m_theComPort, m_timeouts);
    if (const int32_t noisy = QuietLine(*m_theComPort, timeouts, AnswerTimeMs())) return noisy;
    return SendFrame(*m_theComPort, "W");
}

std::string TDisplayComPort::ScanPorts(std::vector<TScanAttempt>* out_missed)
{
    if (m_theComPort == nullptr) return {};
    TComPort& port = *m_theComPort;
    TSettingsHeader scratchHeader;
    for (const std::string& name : EnumComPorts()) {
        TScanAttempt attempt{name, {}};
        try {
            port.SetPort(name);
            port.Open();
            const bool found = ReadDisplayHeader(scratchHeader) == 0;
            port.Close();
            if (found) return name;
        } catch (const EComPort& error) {
            attempt.error = error.what();
            attempt.errorNumber = error.ErrorNumber();
            // A port that failed mid-transfer is not left open for the next command to reuse.
            try {
                port.Close();
            } catch (const EComPort&) {
            }
        }
        if (out_missed) out_missed->push_back(attempt);
    }
    return {};
}

void TDisplayComPort::doOnRxChar(TComPort*, int32_t) {}
