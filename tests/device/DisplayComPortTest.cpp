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
    TDisplayComPort device{&port};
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
    // The device's time-outs stay set in the port.
    EXPECT_EQ(port.Timeouts.ReadTotalMultiplier(), 1);
    EXPECT_EQ(port.Timeouts.ReadTotalConstant(), 5000);
    EXPECT_EQ(port.Timeouts.WriteTotalMultiplier(), 1);
    EXPECT_EQ(port.Timeouts.WriteTotalConstant(), 5000);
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

// These wait the device's real time-out of 5032 ms.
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
        EXPECT_GE(Clock::now() - start, 5032ms);
        EXPECT_EQ(simulator.Received(), "I");
        EXPECT_EQ(WordsOf(header), Marked);
        device.doDisConnect();
    }
}

TEST_F(DisplayComPort, AFrameThatCannotGoOutWithinTheTimeOutIsAFailure)
{
    // A peer that never reads: once the tty's buffers are full the frame cannot go out,
    // as with CTS never asserted. Waits the real write time-out of 5033 ms.
    const TUnreadTerminal terminal;
    port.SetPort(terminal.SlavePath());
    port.Timeouts.SetWriteTotalMultiplier(0);
    port.Timeouts.SetWriteTotalConstant(100);
    device.doConnect();
    port.WriteStr(std::string(1 << 20, 'x')); // fills the buffers
    EXPECT_NE(device.WriteDisplayHeader(header), 0);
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
