// The Win32 serial backend against the device simulator, through the COM port that
// scripts/test-wine.sh maps to it (SETTINGSTOOL_TEST_COM_PORT, e.g. COM5).

#include "OpenError.h"
#include "TComPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

std::string SimulatorPort()
{
    const char* port = std::getenv("SETTINGSTOOL_TEST_COM_PORT");
    return port ? port : "";
}

class ComPortWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        portName = SimulatorPort();
        if (portName.empty()) GTEST_SKIP() << "no COM port mapped to the simulator";
    }

    // Opens the simulator's port for one "I" and its answer.
    void Prepare(TComPort& ref_port) const
    {
        ref_port.SetPort(portName);
        ref_port.SetBaudRate(br38400);
        ref_port.Timeouts.SetReadTotalConstant(500);
    }

    // The DCB the port has while nobody holds it, read through a handle of our own.
    DCB IdleState() const
    {
        const std::string path = "\\\\.\\" + portName;
        const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        DCB state{};
        state.DCBlength = sizeof(DCB);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << ::GetLastError();
        if (handle == INVALID_HANDLE_VALUE) return state;
        EXPECT_TRUE(::GetCommState(handle, &state)) << ::GetLastError();
        ::CloseHandle(handle);
        return state;
    }

    std::string portName;
};

// A frame written just before Close still reaches the device: "S" with new words, then in
// the next session "I" must answer exactly those words. Discarding output at close or at
// open loses some of these frames.
TEST_F(ComPortWindowsTest, AFrameWrittenJustBeforeCloseReachesTheDevice)
{
    const char* cyclesText = std::getenv("SETTINGSTOOL_TEST_CYCLES");
    const int cycles = cyclesText ? std::atoi(cyclesText) : 300;
    int lost = 0;
    TComPort port;
    Prepare(port);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        std::string words(32, '\0');
        for (std::size_t index = 0; index < words.size(); ++index)
            words[index] = static_cast<char>((cycle * 7 + static_cast<int>(index)) & 0xFF);
        port.Open();
        ASSERT_EQ(port.WriteStr("S" + words), 33);
        port.Close();
        port.Open();
        ASSERT_EQ(port.WriteStr("I"), 1);
        std::string answer;
        port.ReadStr(answer, 32);
        port.Close();
        if (answer != words) ++lost;
    }
    std::printf("write, close, open, read: %d of %d frames lost\n", lost, cycles);
    EXPECT_EQ(lost, 0);
}

// A line setting the driver refuses after the port was opened: the port is released and
// keeps the settings it had.
TEST_F(ComPortWindowsTest, AFailedOpenGivesBackTheHandleAndTheLineSettings)
{
    const DCB before = IdleState();
    struct Case {
        const char* what;
        TDataBits dataBits;
        TStopBits stopBits;
        const char* message;
    };
    const Case cases[] = {
        {"1.5 stop bits with 8 data bits", dbEight, sbOne5StopBits, "SetCommState function failed (Error: 87)"},
        // Nine data bits: the driver takes the new rate first, then refuses the byte size.
        {"9 data bits", static_cast<TDataBits>(4), sbOneStopBit, "SetCommState function failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TComPort port;
        Prepare(port);
        port.SetBaudRate(before.BaudRate == 19200 ? br57600 : br19200);
        port.SetDataBits(c.dataBits);
        port.SetStopBits(c.stopBits);
        EXPECT_EQ(OpenError(port).rfind(c.message, 0), 0u) << OpenError(port);
        EXPECT_FALSE(port.Connected());
        const DCB after = IdleState();
        EXPECT_EQ(after.BaudRate, before.BaudRate);
        EXPECT_EQ(after.ByteSize, before.ByteSize);
        EXPECT_EQ(after.StopBits, before.StopBits);
        // The handle went with the failure: the port opens again.
        TComPort next;
        Prepare(next);
        EXPECT_EQ(OpenError(next), "opened");
    }
}

// 1.5 stop bits go with 5 data bits only, 2 stop bits with 6 to 8 only.
TEST_F(ComPortWindowsTest, StopBitsThatDoNotFitTheDataBitsAreRefused)
{
    const char* refused = "SetCommState function failed (Error: 87)";
    const struct {
        TStopBits stopBits;
        TDataBits dataBits;
        const char* result;
    } cases[] = {
        {sbOne5StopBits, dbFive, "opened"},  {sbOne5StopBits, dbSix, refused}, {sbOne5StopBits, dbSeven, refused},
        {sbOne5StopBits, dbEight, refused},  {sbTwoStopBits, dbFive, refused}, {sbTwoStopBits, dbSix, "opened"},
        {sbTwoStopBits, dbEight, "opened"},  {sbOneStopBit, dbFive, "opened"},
    };
    for (const auto& c : cases) {
        TComPort port;
        Prepare(port);
        port.SetDataBits(c.dataBits);
        port.SetStopBits(c.stopBits);
        EXPECT_EQ(OpenError(port), c.result) << "stop bits " << c.stopBits << ", " << 5 + c.dataBits << " data bits";
    }
}

TEST_F(ComPortWindowsTest, ClosePutsTheOriginalLineSettingsBack)
{
    const DCB before = IdleState();
    TComPort port;
    Prepare(port);
    port.SetBaudRate(before.BaudRate == 19200 ? br57600 : br19200);
    port.Open();
    std::string answer;
    port.WriteStr("I");
    EXPECT_EQ(port.ReadStr(answer, 32), 32);
    port.Close();
    EXPECT_EQ(IdleState().BaudRate, before.BaudRate);
}

// An overlapped read that nothing answers, cancelled from another thread: it ends at once,
// and so does every later transfer until the cancel is reset.
TEST_F(ComPortWindowsTest, ACancelFromAnotherThreadEndsAReadAtOnceAndHoldsUntilReset)
{
    TComPort port;
    Prepare(port);
    port.Timeouts.SetReadTotalConstant(20000);
    port.Open();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        port.CancelTransfers();
    });
    std::string answer;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.ReadStr(answer, 32), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_GE(elapsed, std::chrono::milliseconds(100));
    EXPECT_LT(elapsed, std::chrono::seconds(10)) << "the read waited for its time-out";
    EXPECT_EQ(port.WriteStr("I"), 0);
    EXPECT_EQ(port.ReadStr(answer, 32), 0);

    port.ResetCancel();
    EXPECT_EQ(port.WriteStr("I"), 1);
    EXPECT_EQ(port.ReadStr(answer, 32), 32);
    port.Close();
}

// Wine lists a mapped port under SERIALCOMM as Windows lists a real one.
TEST_F(ComPortWindowsTest, TheSimulatorsPortIsListed)
{
    bool listed = false;
    for (const TComPortInfo& info : EnumComPortInfos()) listed = listed || info.Port == portName;
    EXPECT_TRUE(listed) << portName;
}

} // namespace
