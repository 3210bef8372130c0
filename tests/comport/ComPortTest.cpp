// The component without a device: errors, events and the order of the port list.

#include "OpenError.h"
#include "TComPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A positive number appends " (Error: n)" to the text. Zero and negative numbers leave the text
// bare. ErrorNumber returns the number as given in every case, even when the message does not show
// it.
TEST(ComPortError, AppendsTheErrorNumberOnlyWhenPositive)
{
    struct Case { int number; const char* message; };
    // The three cases sit at the boundary: just above zero, zero itself, and below it.
    for (const Case& c : {Case{2, "ReadFile function failed (Error: 2)"}, Case{0, "ReadFile function failed"},
                          Case{-1, "ReadFile function failed"}}) {
        const EComPort error(ComPortText::ReadFileFailed, c.number);
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(error.ErrorNumber(), c.number);
    }
}

TEST(ComPort, DefaultsAreTheComponentsOwn)
{
    // The port is const, so every accessor checked here must be callable on a const object.
    const TComPort port;
    EXPECT_EQ(port.Name(), "ComPort1");
    EXPECT_EQ(port.BaudRate(), br9600);
    // The custom rate starts at the same 9600 that the default br9600 is compared against.
    EXPECT_EQ(port.CustomBaudRate(), 9600);
    EXPECT_EQ(port.Buffer.InputSize, 1024);
    EXPECT_EQ(port.Buffer.OutputSize, 1024);
    EXPECT_EQ(port.Timeouts.ReadInterval(), 0xFFFFFFFFu);
    EXPECT_EQ(port.Timeouts.ReadTotalMultiplier(), 0);
    EXPECT_EQ(port.Timeouts.ReadTotalConstant(), 0);
    EXPECT_EQ(port.Timeouts.WriteTotalMultiplier(), 100);
    EXPECT_EQ(port.Timeouts.WriteTotalConstant(), 1000);
    EXPECT_FALSE(port.Connected());
}

TEST(ComPort, AnOpenThatFailsNamesTheSystemsReasonAndLeavesThePortClosed)
{
    struct Case { const char* port; const char* message; };
    // An empty port name fails with the same message on both platforms as a port that does not
    // exist.
    const Case cases[] = {
        {"", "Unable to open com port (Error: 2)"},
#ifdef _WIN32
        {"COM99", "Unable to open com port (Error: 2)"},
        {"\\\\.\\nonexistent\\COM1", "Unable to open com port (Error: 3)"}, // no such path
#else
        {"/nonexistent/ttyUSB9", "Unable to open com port (Error: 2)"},
        {"/dev/null", "Unable to open com port (Error: 25)"}, // not a tty
#endif
    };
    for (const Case& c : cases) {
        // Each case gets a fresh port and event list, so events from an earlier case cannot carry
        // over.
        TComPort port;
        std::vector<std::string> events;
        port.OnBeforeOpen = [&](TComPort*) { events.push_back("BeforeOpen"); };
        port.OnAfterOpen = [&](TComPort*) { events.push_back("AfterOpen"); };
        port.SetPort(c.port);
        // Streaming c.port into the expectation labels a failure with the port it happened on.
        EXPECT_EQ(OpenError(port), c.message) << c.port;
        EXPECT_FALSE(port.Connected());
        // BeforeOpen fires before the attempt. AfterOpen does not fire when the open fails.
        EXPECT_EQ(events, std::vector<std::string>{"BeforeOpen"});
    }
}

TEST(ComPort, TransfersOnAClosedPortRaiseInsteadOfSending)
{
    TComPort port;
    std::string text = "unchanged";
    EXPECT_THROW(port.WriteStr("I"), EComPort);
    // The failed read must leave the output string as it was.
    EXPECT_THROW(port.ReadStr(text, 32), EComPort);
    EXPECT_EQ(text, "unchanged");
    // An exception here would fail the test, so this line checks that Close on a port that was
    // never opened does not throw.
    port.Close(); // closing a closed port does nothing
}
