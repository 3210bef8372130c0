#pragma once
// The device's protocol over the bound port: "I" reads the 32-byte header, "S" + 32 bytes
// writes it, "W" stores it in the EEPROM; and the search for the device on every port.

#include "uGenericComport.h"
#include "uSettingsHeader.h"

#include <string>
#include <vector>

// The protocol's time-outs in milliseconds: Multiplier × bytes + Constant, for the request
// and for the answer alike.
struct TProtocolTimeouts {
    int32_t Multiplier = 1;
    int32_t Constant = 5000;
};

class TDisplayComPort : public CGenericComPort {
public:
    TDisplayComPort() = default;
    // Binds ref_theComPort. Each exchange runs on in_timeouts; the port gets its own
    // time-outs back when the exchange ends.
    explicit TDisplayComPort(TComPort* ref_theComPort, TProtocolTimeouts in_timeouts = {});

    const TProtocolTimeouts& Timeouts() const { return m_timeouts; }
    // The line's time in ms (rounded up) for in_bytes of 10 bits at in_port's rate.
    static int32_t LineTimeMs(const TComPort& in_port, int32_t in_bytes);
    // The line's time in ms for the longest frame (33 bytes of 10 bits) at in_port's rate.
    static int32_t FrameLineTimeMs(const TComPort& in_port);
    // The shortest time-out constant an exchange can succeed with on in_port: the frame's
    // line time plus FrameTimeMarginMs for the system and the device to turn round. A shorter
    // one ends a read while the answer is still coming, and the rest of it then waits for
    // the next request.
    static constexpr int32_t FrameTimeMarginMs = 100;
    static int32_t ShortestTimeoutConstant(const TComPort& in_port) { return FrameLineTimeMs(in_port) + FrameTimeMarginMs; }

    // Before each command the line is made quiet: bytes that come until none has come for
    // QuietTimeMs (QuietCharacters character times, at least 1 ms) are discarded, the rest
    // of an answer an earlier request gave up on. A line that does not become quiet within
    // the answer's time-out fails the command, nothing sent.
    static constexpr int32_t QuietCharacters = 3;
    static constexpr int32_t LineNeverQuiet = 5; // a command's result then
    // The other results of the commands below besides 0, for a caller that says what happened.
    static constexpr int32_t PortNotOpen = 1;
    static constexpr int32_t NoAnswer = 2;
    static constexpr int32_t ShortAnswer = 3; // some bytes came, then none within the time-out
    static constexpr int32_t NotAllSent = 4;  // the write time-out passed first (no CTS)
    static int32_t QuietTimeMs(const TComPort& in_port);
    // The longest wait for a whole answer, in ms.
    int32_t AnswerTimeMs() const
    {
        return m_timeouts.Multiplier * static_cast<int32_t>(TSettingsHeader::FileSize) + m_timeouts.Constant;
    }

    // 0 when all 32 bytes arrived and replaced the header's words; non-zero otherwise
    // (port not open, no answer, short answer), the header then unchanged.
    int32_t ReadDisplayHeader(TSettingsHeader& out_settingsHeader);
    // 0 when the whole frame went out; non-zero when the port is not open or fewer bytes
    // went out within the write time-out.
    int32_t WriteDisplayHeader(const TSettingsHeader& in_settingsHeader);
    int32_t WriteEEPROM();

    // One port the search tried and found no device on: error is the port's message when it
    // could not be opened or failed mid-answer, empty when it answered nothing or too little.
    struct TScanAttempt {
        std::string port;
        std::string error;
        int errorNumber = 0;
    };
    // The first listed port on which a full header comes back, or empty text. Leaves the
    // port closed, named after the port found (or the last one tried). A port that cannot be
    // opened or fails mid-answer is not the device: the search goes on with the next one.
    // out_missed, when given, gets the ports tried without finding the device, in order.
    std::string ScanPorts(std::vector<TScanAttempt>* out_missed = nullptr);

protected:
    void doOnRxChar(TComPort* Sender, int32_t Count) override;

private:
    TProtocolTimeouts m_timeouts;
};
