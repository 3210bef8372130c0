// The device's three commands over a pseudo-terminal with the device simulator.

#include "DeviceSimulator.h"
#include "TemporaryFolder.h"
#include "TUnreadTerminal.h"
#include "uDisplayComPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

using devsim::HeaderOf;
using devsim::WordsOf;

const devsim::TWords Marked = {0xBEEF, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFFFF};

// Small time-outs, so that a silent device costs a fraction of a second; unlike the port's
// own (a read that takes only what waits, a write of 100 ms + 1000 ms), they show which
// values an exchange ran on. An answer of 32 bytes: 394 ms; the 33-byte write frame: 406 ms.
const TProtocolTimeouts Quick = {12, 10};
constexpr auto QuickRead = 12ms * 32 + 10ms;
constexpr auto QuickWrite = 12ms * 33 + 10ms;

// The port's own time-outs: the protocol's must not stay behind in it.
void ExpectThePortsOwnTimeouts(const TComPort& in_port)
{
    EXPECT_EQ(in_port.Timeouts.ReadTotalMultiplier(), 0);
    EXPECT_EQ(in_port.Timeouts.ReadTotalConstant(), 0);
    EXPECT_EQ(in_port.Timeouts.WriteTotalMultiplier(), 100);
    EXPECT_EQ(in_port.Timeouts.WriteTotalConstant(), 1000);
}

class DisplayComPort : public ::testing::Test {
protected:
    DisplayComPort()
    {
        port.SetPort(simulator.SlavePath());
        port.SetBaudRate(br38400);
        port.FlowControl.OutCTSFlow = true;
        port.FlowControl.ControlRTS = rtsHandshake;
    }

    devsim::TDeviceSimulator simulator;
    TComPort port{"theComPort"};
    TDisplayComPort device{&port, Quick};
    TSettingsHeader header = HeaderOf(Marked);
};

} // namespace

TEST_F(DisplayComPort, ReadsTheAnswerHighByteFirstIntoTheHeader)
{
    simulator.SetWords({1, 100});
    device.doConnect();
    EXPECT_EQ(device.ReadDisplayHeader(header), 0);
    EXPECT_EQ(simulator.Received(), "I");
    EXPECT_EQ(WordsOf(header), (devsim::TWords{1, 100}));
    // The device's time-outs held only for the exchange.
    ExpectThePortsOwnTimeouts(port);
    EXPECT_TRUE(port.Connected());
}

TEST_F(DisplayComPort, SendsTheWriteFrameAndTheStoreCommand)
{
    TTemporaryFolder folder;
    devsim::TOptions options;
    options.EepromFile = (folder.Path() / "eeprom.hdr").string();
    devsim::TDeviceSimulator withEeprom(options);
    port.SetPort(withEeprom.SlavePath());
    device.doConnect();

    TSettingsHeader frameHeader;
    frameHeader.setHeaderWord(1, 0xABCD);
    EXPECT_EQ(device.WriteDisplayHeader(frameHeader), 0);
    ASSERT_TRUE(withEeprom.WaitForReceived(33, 5s));
    EXPECT_EQ(withEeprom.Received(), std::string("\x53\xAB\xCD", 3) + std::string(30, '\0'));
    EXPECT_EQ(withEeprom.Words(), (devsim::TWords{0xABCD}));

    EXPECT_EQ(device.WriteEEPROM(), 0);
    ASSERT_TRUE(withEeprom.WaitForStores(1, 5s));
    EXPECT_EQ(withEeprom.Received().back(), 'W');
    EXPECT_EQ(withEeprom.StoreCount(), 1);
    EXPECT_EQ(ReadTextFile(options.EepromFile), std::string("\xAB\xCD", 2) + std::string(30, '\0'));
    ExpectThePortsOwnTimeouts(port);
}

TEST_F(DisplayComPort, ControlBytesRoundTripUnchanged)
{
    const devsim::TWords nasty = {0x0D0A, 0x1113, 0x0300, 0x00FF, 0x1A1C, 0x0408, 0x1517, 0x7F80,
                                  0x1216, 0x0F19, 0x0D0D, 0x0A0A, 0x1111, 0x1313, 0xFF00, 0x0000};
    device.doConnect();
    ASSERT_EQ(device.WriteDisplayHeader(HeaderOf(nasty)), 0);
    ASSERT_TRUE(simulator.WaitForReceived(33, 5s));
    EXPECT_EQ(simulator.Words(), nasty);
    EXPECT_EQ(device.ReadDisplayHeader(header), 0);
    EXPECT_EQ(WordsOf(header), nasty);
}

TEST_F(DisplayComPort, OnAClosedPortEveryCommandFailsAtOnceAndSendsNothing)
{
    EXPECT_NE(device.ReadDisplayHeader(header), 0);
    EXPECT_NE(device.WriteDisplayHeader(header), 0);
    EXPECT_NE(device.WriteEEPROM(), 0);
    EXPECT_EQ(WordsOf(header), Marked);
    EXPECT_EQ(port.Timeouts.ReadTotalConstant(), 0); // not even the time-outs changed
    EXPECT_EQ(port.Timeouts.WriteTotalConstant(), 1000);
    device.doConnect();
    device.doDisConnect();
    EXPECT_EQ(simulator.Received(), "");
}

TEST_F(DisplayComPort, MoreThan32BytesTakesTheFirst32)
{
    devsim::TBehaviour extra;
    extra.ExtraBytes = 7;
    simulator.SetBehaviour(extra);
    simulator.SetWords(Marked);
    header.Reset();
    device.doConnect();
    EXPECT_EQ(device.ReadDisplayHeader(header), 0);
    EXPECT_EQ(WordsOf(header), Marked);
}

TEST_F(DisplayComPort, ASilentOrShortAnswerFailsAfterTheTimeOutAndLeavesTheHeader)
{
    struct Case { bool silent; int32_t answerBytes; };
    for (const Case& c : {Case{true, 32}, Case{false, 31}}) {
        devsim::TBehaviour behaviour;
        behaviour.Silent = c.silent;
        behaviour.AnswerBytes = c.answerBytes;
        simulator.SetBehaviour(behaviour);
        simulator.ClearReceived();
        device.doConnect();
        const auto start = Clock::now();
        EXPECT_NE(device.ReadDisplayHeader(header), 0);
        EXPECT_GE(Clock::now() - start, QuickRead);
        EXPECT_EQ(simulator.Received(), "I");
        EXPECT_EQ(WordsOf(header), Marked);
        ExpectThePortsOwnTimeouts(port);
        device.doDisConnect();
    }
}

// The one case that waits the protocol's real time-out: 1 ms per byte + 5000 ms.
TEST_F(DisplayComPort, TheProtocolsDefaultTimeOutIsOneMillisecondPerBytePlusFiveSeconds)
{
    devsim::TBehaviour silent;
    silent.Silent = true;
    simulator.SetBehaviour(silent);
    TComPort ownPort("theComPort");
    ownPort.SetPort(simulator.SlavePath());
    TDisplayComPort withDefaults(&ownPort);
    EXPECT_EQ(withDefaults.Timeouts().Multiplier, 1);
    EXPECT_EQ(withDefaults.Timeouts().Constant, 5000);
    withDefaults.doConnect();
    const auto start = Clock::now();
    EXPECT_NE(withDefaults.ReadDisplayHeader(header), 0);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 5032ms);
    EXPECT_LT(waited, 7s);
    EXPECT_EQ(WordsOf(header), Marked);
    ExpectThePortsOwnTimeouts(ownPort);
}

TEST_F(DisplayComPort, AFrameThatCannotGoOutWithinTheTimeOutIsAFailure)
{
    // A peer that never reads: once the tty's buffers are full the frame cannot go out,
    // as with CTS never asserted.
    const TUnreadTerminal terminal;
    port.SetPort(terminal.SlavePath());
    port.Timeouts.SetWriteTotalMultiplier(0);
    port.Timeouts.SetWriteTotalConstant(100);
    device.doConnect();
    port.WriteStr(std::string(1 << 20, 'x')); // fills the buffers
    const auto start = Clock::now();
    EXPECT_NE(device.WriteDisplayHeader(header), 0);
    EXPECT_GE(Clock::now() - start, QuickWrite); // the device's time-out, not the port's 100 ms
    EXPECT_EQ(port.Timeouts.WriteTotalMultiplier(), 0);
    EXPECT_EQ(port.Timeouts.WriteTotalConstant(), 100);
    device.doDisConnect();
}

TEST_F(DisplayComPort, AHangUpMidAnswerRaisesTheReadErrorAndLeavesTheHeader)
{
    devsim::TBehaviour hangUp;
    hangUp.HangUpAfter = 16;
    simulator.SetBehaviour(hangUp);
    device.doConnect();
    const auto start = Clock::now();
    try {
        device.ReadDisplayHeader(header);
        FAIL() << "no error";
    } catch (const EComPort& error) {
        EXPECT_STREQ(error.what(), "ReadFile function failed (Error: 5)");
    }
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_EQ(WordsOf(header), Marked);
    device.doDisConnect();
    EXPECT_FALSE(device.isConnected());
}

// A read that gave up mid-answer leaves the rest of that answer on its way. Before each
// command the line is made quiet, so the next answer is not that rest with the start of its
// own behind it (a header shifted by some bytes).
TEST_F(DisplayComPort, TheRestOfAnAnswerGivenUpOnIsDiscardedBeforeTheNextCommand)
{
    port.SetBaudRate(br1200); // quiet after 3 character times: 25 ms
    devsim::TBehaviour slow;
    slow.BaudRate = 1200;     // the answer's 32 bytes take 267 ms
    slow.DelayMs = 250;       // the first read's 394 ms end after about half of them
    simulator.SetBehaviour(slow);
    simulator.SetWords(Marked);
    device.doConnect();
    header.Reset();
    EXPECT_NE(device.ReadDisplayHeader(header), 0);
    for (int read = 1; read <= 2; ++read) {
        slow.DelayMs = 0;
        simulator.SetBehaviour(slow);
        header.Reset();
        ASSERT_EQ(device.ReadDisplayHeader(header), 0) << read;
        EXPECT_EQ(WordsOf(header), Marked) << read;
    }
    EXPECT_EQ(simulator.Received(), "III");
    ExpectThePortsOwnTimeouts(port);
    EXPECT_EQ(port.Timeouts.ReadInterval(), 0xFFFFFFFFu);
}

// A line that keeps bringing bytes for longer than an answer may take fails every command,
// which sends nothing.
TEST_F(DisplayComPort, ALineThatNeverBecomesQuietFailsTheCommandAndSendsNothing)
{
    port.SetBaudRate(br1200);
    devsim::TBehaviour talkative;
    talkative.BaudRate = 1200;
    talkative.ExtraBytes = 160; // 1.3 s of bytes after the header
    simulator.SetBehaviour(talkative);
    device.doConnect();
    ASSERT_EQ(device.ReadDisplayHeader(header), 0);
    simulator.ClearReceived();
    const auto start = Clock::now();
    EXPECT_EQ(device.WriteDisplayHeader(header), TDisplayComPort::LineNeverQuiet);
    EXPECT_GE(Clock::now() - start, QuickRead);
    EXPECT_EQ(device.WriteEEPROM(), TDisplayComPort::LineNeverQuiet);
    EXPECT_EQ(simulator.Received(), "");
    ExpectThePortsOwnTimeouts(port);
}
