// The component over a real pseudo-terminal, with the device simulator at the other end.

#include "DeviceSimulator.h"
#include "TComPort.h"
#include "TemporaryFolder.h"
#include "TUnreadTerminal.h"
#include "TtySpeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Bytes that a cooked tty would translate, swallow or turn into signals.
const devsim::TWords ControlBytesWords = {0x0D0A, 0x1113, 0x0300, 0x00FF, 0x1A1C, 0x0408, 0x1517, 0x7F80,
                                          0x1216, 0x0F19, 0x0D0D, 0x0A0A, 0x1111, 0x1313, 0xFF00, 0x0000};

// Splits each 16-bit word into two bytes, high byte first, which is the form reads are compared
// against. For example 0x1113 gives 0x11 then 0x13, so the 16 words of ControlBytesWords make the
// 32 bytes each full read asks for.
std::string HeaderBytes(const devsim::TWords& in_words)
{
    std::string bytes;
    for (uint16_t word : in_words) {
        bytes.push_back(static_cast<char>(word >> 8));
        bytes.push_back(static_cast<char>(word & 0xFF));
    }
    return bytes;
}

// Counts the entries of a folder; on /proc/self/fd and /proc/self/task these are this process's
// open descriptors and threads.
std::size_t EntriesIn(const char* in_folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(in_folder),
                                                  std::filesystem::directory_iterator()));
}

// Each test gets its own simulator, whose slave path the port opens, and a port object that starts
// closed.
class ComPortLink : public ::testing::Test {
protected:
    // Sets the total read time-out before opening the simulator's port; the cases treat it as the
    // multiplier in milliseconds per requested byte plus the constant.
    void OpenWithReadTimeouts(int32_t in_multiplier, int32_t in_constant)
    {
        port.SetPort(simulator.SlavePath());
        port.Timeouts.SetReadTotalMultiplier(in_multiplier);
        port.Timeouts.SetReadTotalConstant(in_constant);
        port.Open();
    }

    // Reads in_count bytes; returns what came and how long it took.
    std::pair<std::string, Clock::duration> TimedRead(int32_t in_count)
    {
        std::string text;
        const auto start = Clock::now();
        const int32_t received = port.ReadStr(text, in_count);
        const auto elapsed = Clock::now() - start;
        // The returned count must equal the bytes stored in text, so a read cannot report more or
        // fewer than it delivered.
        EXPECT_EQ(received, static_cast<int32_t>(text.size()));
        return {text, elapsed};
    }

    devsim::TDeviceSimulator simulator;
    TComPort port;
};

} // namespace

TEST_F(ComPortLink, ReadReturnsAsSoonAsAllBytesArrivedOrWhenTheTotalTimeOutPassed)
{
    // expected is how many leading bytes of the answer the read must return. waitsOutTimeout marks
    // the cases where fewer than the 32 requested bytes come, so the read can only end by its
    // total time-out.
    struct Case { devsim::TBehaviour behaviour; int32_t constant; std::size_t expected; bool waitsOutTimeout; };
    devsim::TBehaviour silent, short10, extra5, late;
    silent.Silent = true;
    short10.AnswerBytes = 10;
    extra5.ExtraBytes = 5;
    late.DelayMs = 300;
    const Case cases[] = {
        {devsim::TBehaviour{}, 5000, 32, false},
        {extra5, 5000, 32, false},
        {silent, 50, 0, true},
        {short10, 50, 10, true},
        {late, 50, 0, true}, // the answer comes after the time-out
    };
    // Reads are compared against HeaderBytes of these words, so a line that translated or
    // swallowed any of them would fail the comparison.
    simulator.SetWords(ControlBytesWords);
    OpenWithReadTimeouts(1, 50);
    for (const Case& c : cases) {
        simulator.SetBehaviour(c.behaviour);
        port.Timeouts.SetReadTotalConstant(c.constant); // applies to the open port
        // Each "I" written makes the simulator answer with its words, shaped by the current
        // behaviour.
        ASSERT_EQ(port.WriteStr("I"), 1);
        const auto [text, elapsed] = TimedRead(32);
        // extra5 still yields 32 bytes because only 32 are asked for. short10 yields the first 10,
        // and the silent and late devices yield none within 50 ms plus 32 ms.
        EXPECT_EQ(text, HeaderBytes(ControlBytesWords).substr(0, c.expected));
        if (c.waitsOutTimeout) {
            EXPECT_GE(elapsed, 82ms); // 1 ms × 32 bytes + 50 ms
            EXPECT_LT(elapsed, 2s);
        } else {
            EXPECT_LT(elapsed, 2500ms) << "waited for the time-out instead of the bytes";
        }
        port.Close(); // discards whatever the device still sends
        port.Open();
    }
}

// With both read totals zero the read must not wait: nothing was asked of the device, so it
// returns at once and empty.
TEST_F(ComPortLink, AZeroTotalTimeOutReturnsWhatWaitsAtOnce)
{
    OpenWithReadTimeouts(0, 0);
    const auto [text, elapsed] = TimedRead(32);
    EXPECT_EQ(text, "");
    EXPECT_LT(elapsed, 1s);
}

TEST_F(ComPortLink, TheReadTimeOutsWaitForeverNotAtAllOrUntilAsWindowsReadsThem)
{
    // Each case bounds both the byte count and the time, since the exact split of a paced answer
    // depends on scheduling.
    struct Case {
        const char* name;
        uint32_t interval;
        int32_t multiplier, constant;
        devsim::TBehaviour behaviour;
        int32_t fewest, most; // bytes received
        std::chrono::milliseconds earliest, latest;
    };
    devsim::TBehaviour short10, late, paced, silent;
    short10.AnswerBytes = 10;
    late.DelayMs = 300;
    paced.BaudRate = 1200; // 8 ms a byte
    silent.Silent = true;
    const Case cases[] = {
        // The line falls quiet for the interval after the tenth byte: no need to wait 5 s.
        {"interval", 100, 1, 5000, short10, 10, 10, 100ms, 2s},
        // No interval and no totals: wait for all the bytes, however long they take.
        {"forever", 0, 0, 0, late, 32, 32, 250ms, 4s},
        // Largest interval and multiplier: the first bytes end the read, or the constant.
        {"first bytes", 0xFFFFFFFFu, -1, 2000, paced, 1, 31, 0ms, 1500ms},
        {"first bytes, none", 0xFFFFFFFFu, -1, 100, silent, 0, 0, 100ms, 2s},
    };
    // One open serves all cases. The time-outs are changed on the open port, and the Close and
    // Open at the end of each case drop bytes still queued.
    port.SetPort(simulator.SlavePath());
    port.Open();
    // WaitForAnswers takes a running total, so this counts the answers the simulator has given
    // across all cases.
    int32_t answers = 0;
    for (const Case& c : cases) {
        simulator.SetBehaviour(c.behaviour);
        // The interval 0xFFFFFFFF and a multiplier of -1 are both the all-ones 32-bit value. The
        // first-bytes cases use that pair so the read returns as soon as any byte is in, or after
        // the constant if none comes.
        port.Timeouts.SetReadInterval(c.interval);
        port.Timeouts.SetReadTotalMultiplier(c.multiplier);
        port.Timeouts.SetReadTotalConstant(c.constant);
        ASSERT_EQ(port.WriteStr("I"), 1);
        const auto [text, elapsed] = TimedRead(32);
        EXPECT_GE(static_cast<int32_t>(text.size()), c.fewest) << c.name;
        EXPECT_LE(static_cast<int32_t>(text.size()), c.most) << c.name;
        EXPECT_GE(elapsed, c.earliest) << c.name;
        EXPECT_LT(elapsed, c.latest) << c.name;
        // The rest of a paced answer must not reach the next case.
        if (!c.behaviour.Silent) {
            // Silent cases give no answer, so the running total only grows for the others.
            ASSERT_TRUE(simulator.WaitForAnswers(++answers, 5s)) << c.name;
        }
        port.Close();
        port.Open();
    }
}

// Writes all 256 byte values in order and requires the simulator to receive them exactly, so the
// output side may translate no byte.
TEST_F(ComPortLink, EveryByteValueGoesOutUnchanged)
{
    std::string all;
    for (int value = 0; value < 256; ++value) all.push_back(static_cast<char>(value));
    OpenWithReadTimeouts(1, 1000);
    EXPECT_EQ(port.WriteStr(all), 256);
    // Blocks until 256 bytes have arrived or 5 s have passed; the assert keeps the comparison from
    // running on a partial buffer.
    ASSERT_TRUE(simulator.WaitForReceived(256, 5s));
    EXPECT_EQ(simulator.Received(), all);
}

TEST_F(ComPortLink, NoStaleInputAfterOpen)
{
    devsim::TBehaviour late;
    late.DelayMs = 100;
    // The 100 ms delay lets the port close before the answer comes.
    simulator.SetBehaviour(late);
    // A 100 ms total with no multiplier is long enough for a stale answer to show, if Open left
    // one in the queue.
    OpenWithReadTimeouts(0, 100);
    port.WriteStr("I");
    // Closing only after the device has the request makes sure an answer really is on its way.
    ASSERT_TRUE(simulator.WaitForReceived(1, 5s));
    port.Close();
    // The device answers while the port is closed: the answer must not reach the next open.
    ASSERT_TRUE(simulator.WaitForAnswers(1, 5s));
    port.Open();
    const auto [text, elapsed] = TimedRead(32);
    EXPECT_EQ(text, "");
}

TEST_F(ComPortLink, TheOpenAndCloseEventsFireInOrder)
{
    std::vector<std::string> events;
    // Each handler records its event together with Connected() at that moment. The expected list
    // therefore also checks that the port was closed before the open and still open before the
    // close.
    port.OnBeforeOpen = [&](TComPort* Sender) { events.push_back("BeforeOpen" + std::to_string(Sender->Connected())); };
    port.OnAfterOpen = [&](TComPort* Sender) { events.push_back("AfterOpen" + std::to_string(Sender->Connected())); };
    port.OnBeforeClose = [&](TComPort* Sender) { events.push_back("BeforeClose" + std::to_string(Sender->Connected())); };
    port.OnAfterClose = [&](TComPort* Sender) { events.push_back("AfterClose" + std::to_string(Sender->Connected())); };
    port.SetPort(simulator.SlavePath());
    port.Open();
    port.Open(); // already open: nothing
    port.SetPort(simulator.SlavePath()); // same name: nothing
    port.Close();
    port.Close(); // already closed: nothing
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeOpen0", "AfterOpen1", "BeforeClose1", "AfterClose0"}));
}

TEST_F(ComPortLink, ANewNameReopensAnOpenPortThereAndIsOnlyStoredOnAClosedOne)
{
    devsim::TDeviceSimulator second;
    port.SetPort(simulator.SlavePath());
    port.Open();
    // Renaming an open port moves it: the port stays connected, the next write reaches the second
    // simulator, and the first receives nothing.
    port.SetPort(second.SlavePath());
    EXPECT_TRUE(port.Connected());
    port.WriteStr("W");
    ASSERT_TRUE(second.WaitForReceived(1, 5s));
    EXPECT_EQ(second.Received(), "W");
    EXPECT_EQ(simulator.Received(), "");
    port.Close();
    port.SetPort(simulator.SlavePath());
    EXPECT_FALSE(port.Connected());
}

TEST_F(ComPortLink, ASecondOpenOfTheSamePortFailsInThisProcessAndFromAnother)
{
    port.SetPort(simulator.SlavePath());
    port.Open();

    TComPort second;
    second.SetPort(simulator.SlavePath());
    // A second object in this process must be refused, with the system error number in the
    // message.
    try {
        second.Open();
        FAIL() << "opened twice";
    } catch (const EComPort& error) {
        EXPECT_GT(error.ErrorNumber(), 0);
        EXPECT_EQ(std::string(error.what()), "Unable to open com port (Error: " + std::to_string(error.ErrorNumber()) + ")");
    }
    EXPECT_FALSE(second.Connected());

    // The child ends with _exit so it runs none of the destructors it shares with the parent. Exit
    // status 0 means the open was refused as expected, and 1 means it succeeded.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TComPort other;
        other.SetPort(simulator.SlavePath());
        try {
            other.Open();
        } catch (const EComPort&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process opened the port";

    port.Close();
    second.Open(); // free again after the close
    EXPECT_TRUE(second.Connected());
}

TEST_F(ComPortLink, TheExclusiveFlagIsClearedOnClose)
{
    // The simulator keeps the tty open, so the flag would outlive the close (EBUSY for the
    // next ordinary user).
    port.SetPort(simulator.SlavePath());
    port.Open();
    // TIOCGEXCL reads the terminal's exclusive flag through the simulator's descriptor, so it sees
    // what the port's open set.
    const int observer = simulator.HeldSlaveDescriptor();
    int exclusive = 0;
    ASSERT_EQ(::ioctl(observer, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    port.Close();
    ASSERT_EQ(::ioctl(observer, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

TEST_F(ComPortLink, TheLineIsRawAndTheFlowFlagsFollowTheSettings)
{
    // cflagSet and iflagSet are the flow bits each setting must leave set; every other check in
    // the loop is the same raw 8N1 line at 38400 for all cases.
    struct Case { bool ctsFlow; TRTSFlowControl rts; bool xonOut; bool xonIn; tcflag_t cflagSet; tcflag_t iflagSet; };
    const Case cases[] = {
        {true, rtsHandshake, false, false, CRTSCTS, 0},
        {false, rtsDisable, true, true, 0, IXON | IXOFF},
        {false, rtsDisable, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        port.SetPort(simulator.SlavePath());
        port.SetBaudRate(br38400);
        port.FlowControl.OutCTSFlow = c.ctsFlow;
        port.FlowControl.ControlRTS = c.rts;
        port.FlowControl.XonXoffOut = c.xonOut;
        port.FlowControl.XonXoffIn = c.xonIn;
        port.Open();
        termios tio{};
        // The simulator's descriptor reads the same termios as the port's, because the settings
        // belong to the terminal.
        ASSERT_EQ(::tcgetattr(simulator.HeldSlaveDescriptor(), &tio), 0);
        EXPECT_EQ(tio.c_cflag & CRTSCTS, c.cflagSet);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), c.iflagSet);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B38400));
        port.Close();
    }
}

TEST_F(ComPortLink, SettingsLoadedIntoAnOpenPortTakeEffectAtOnce)
{
    TTemporaryFolder folder;
    const std::string fileName = (folder.Path() / "ComPort.ini").string();
    // A pseudo-terminal keeps 8 data bits without parity whatever it is told; rate and flow
    // control show.
    WriteTextFile(fileName, "[ComPort1]\nBaudRate=57600\nFlowControl=None\n");
    port.SetPort(simulator.SlavePath());
    port.SetBaudRate(br38400);
    port.FlowControl.OutCTSFlow = true;
    port.FlowControl.ControlRTS = rtsHandshake;
    // The port opens with CTS/RTS flow at 38400 first, so that loading the file visibly changes
    // both the rate and the flow control.
    port.Open();
    // LoadSettings on an open port must apply the file at once and leave the port connected.
    port.LoadSettings(stIniFile, fileName);
    EXPECT_TRUE(port.Connected());
    termios tio{};
    ASSERT_EQ(::tcgetattr(simulator.HeldSlaveDescriptor(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B57600));
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
}

TEST_F(ComPortLink, EveryRateIsSetExactlyAndANonPositiveCustomRateIsRefused)
{
    struct Case { TBaudRate rate; int32_t custom; int32_t expected; };
    // expected -1 marks a rate that Open must refuse with EINVAL, error 22. The other rates must
    // be set exactly, so nonstandard ones such as 14400 and 250000 must come back unchanged from
    // TtyOutputBaudRate.
    const Case cases[] = {
        {br110, 0, 110}, {br38400, 0, 38400}, {br115200, 0, 115200}, {br14400, 0, 14400}, {br56000, 0, 56000},
        {br128000, 0, 128000}, {br256000, 0, 256000}, {brCustom, 9600, 9600}, {brCustom, 250000, 250000},
        {brCustom, 0, -1}, {brCustom, -5, -1},
    };
    for (const Case& c : cases) {
        port.SetPort(simulator.SlavePath());
        port.SetBaudRate(c.rate);
        port.SetCustomBaudRate(c.custom);
        try {
            port.Open();
            EXPECT_EQ(TtyOutputBaudRate(simulator.HeldSlaveDescriptor()), c.expected) << c.rate << " " << c.custom;
        } catch (const EComPort& error) {
            EXPECT_EQ(c.expected, -1) << c.rate << " " << c.custom;
            EXPECT_STREQ(error.what(), "SetCommState function failed (Error: 22)");
            EXPECT_FALSE(port.Connected());
        }
        // Close runs after a failed Open as well, so each case starts from a closed port.
        port.Close();
    }
}

TEST_F(ComPortLink, AWriteThatCannotGoOutEndsAfterItsTotalTimeOut)
{
    // A peer that never reads: the tty's buffers fill up and the rest cannot go out.
    const TUnreadTerminal terminal;
    port.SetPort(terminal.SlavePath());
    // Multiplier 0 and constant 100 give the write a fixed 100 ms total, however large the block
    // is.
    port.Timeouts.SetWriteTotalMultiplier(0);
    port.Timeouts.SetWriteTotalConstant(100);
    port.Open();
    // 1 MiB is more than the terminal's buffers take from a peer that never reads, so only part of
    // it can go out.
    const std::string block(1 << 20, 'x');
    const auto start = Clock::now();
    const int32_t sent = port.WriteStr(block);
    const auto elapsed = Clock::now() - start;
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, static_cast<int32_t>(block.size()));
    EXPECT_GE(elapsed, 100ms);
    EXPECT_LT(elapsed, 2s);
    port.Close();
}

TEST_F(ComPortLink, AHangUpMidAnswerFailsTheReadAtOnceAndTheDeviceComesBackBehindItsLink)
{
    TTemporaryFolder folder;
    devsim::TOptions options;
    options.Words = ControlBytesWords;
    options.LinkPath = (folder.Path() / "ttyDEVICE").string();
    // The simulator hangs up after sending 10 bytes of its answer, then comes back and is
    // reachable again through LinkPath.
    options.Behaviour.HangUpAfter = 10;
    devsim::TDeviceSimulator adapter(options);

    port.SetPort(options.LinkPath);
    port.Timeouts.SetReadTotalMultiplier(1);
    // With a 5 s total time-out, the read must end well before it, on the hang-up itself.
    port.Timeouts.SetReadTotalConstant(5000);
    port.Open();
    port.WriteStr("I");
    const auto start = Clock::now();
    try {
        std::string text;
        port.ReadStr(text, 32);
        FAIL() << "the read ended without an error";
    } catch (const EComPort& error) {
        // Error 5 is the system's EIO, which a read of a hung-up terminal gives.
        EXPECT_STREQ(error.what(), "ReadFile function failed (Error: 5)");
    }
    EXPECT_LT(Clock::now() - start, 2s) << "waited for the time-out instead of seeing the hang-up";
    EXPECT_TRUE(port.Connected()); // the caller closes
    EXPECT_THROW(port.WriteStr("I"), EComPort);
    port.Close();
    EXPECT_FALSE(port.Connected());

    // Plugged back in: the same name reaches the device again.
    ASSERT_TRUE(adapter.WaitForAnswers(1, 5s));
    ASSERT_EQ(adapter.HangUpCount(), 1);
    port.Open();
    port.WriteStr("I");
    std::string text;
    EXPECT_EQ(port.ReadStr(text, 32), 32);
    EXPECT_EQ(text, HeaderBytes(ControlBytesWords));
    port.Close();
}

TEST_F(ComPortLink, AThousandOpenReadCloseCyclesLeaveNoDescriptorOrThreadBehind)
{
    port.SetPort(simulator.SlavePath());
    port.Timeouts.SetReadTotalMultiplier(1);
    port.Timeouts.SetReadTotalConstant(5000);
    // Both counts are taken after the port is set up and before the first open. The same counts
    // after 1000 full cycles show that nothing Open or ReadStr acquires outlives Close.
    const std::size_t descriptors = EntriesIn("/proc/self/fd");
    const std::size_t threads = EntriesIn("/proc/self/task");
    for (int cycle = 0; cycle < 1000; ++cycle) {
        port.Open();
        port.WriteStr("I");
        std::string text;
        ASSERT_EQ(port.ReadStr(text, 32), 32) << "cycle " << cycle;
        port.Close();
    }
    EXPECT_EQ(EntriesIn("/proc/self/fd"), descriptors);
    EXPECT_EQ(EntriesIn("/proc/self/task"), threads);
}

TEST_F(ComPortLink, ACancelFromAnotherThreadEndsAReadOrAWriteInProgressAtOnce)
{
    const TUnreadTerminal unread; // a peer that never reads: a large write cannot go out
    const std::string block(1 << 20, 'x');
    const struct {
        const char* Transfer;
        std::string Port;
        std::function<int32_t()> Run;
        int32_t Whole; // what the transfer would have moved without the cancel
    } cases[] = {
        {"a read nothing answers", simulator.SlavePath(), [&] { std::string text; return port.ReadStr(text, 32); }, 32},
        {"a write that cannot go out", unread.SlavePath(), [&] { return port.WriteStr(block); },
         static_cast<int32_t>(block.size())},
    };
    for (const auto& transfer : cases) {
        port.SetPort(transfer.Port);
        // Both totals are 20 s, so a transfer that ends within 10 s was ended by the cancel, not
        // by its time-out.
        port.Timeouts.SetReadTotalConstant(20000);
        port.Timeouts.SetWriteTotalConstant(20000);
        port.Open();
        // Timed from before the canceller starts: a busy machine may run the canceller's
        // sleep before this thread gets on to the transfer.
        const auto start = Clock::now();
        std::thread canceller([&] {
            std::this_thread::sleep_for(100ms);
            // CancelTransfers is called from this second thread while the main thread is blocked
            // in the transfer.
            port.CancelTransfers();
        });
        const int32_t count = transfer.Run();
        const auto elapsed = Clock::now() - start;
        // Joining before the checks and the Close ensures the canceller no longer touches the
        // port.
        canceller.join();
        EXPECT_LT(count, transfer.Whole) << transfer.Transfer;
        EXPECT_GE(elapsed, 100ms) << transfer.Transfer;
        EXPECT_LT(elapsed, 10s) << transfer.Transfer << " waited for its time-out";
        port.Close();
        // The cancel lasts until it is reset; without this, the second case would be cancelled
        // before it starts.
        port.ResetCancel();
    }
}

TEST_F(ComPortLink, ACancelHoldsForEveryLaterTransferUntilResetAlsoOneThatCameBeforeTheOpen)
{
    port.SetPort(simulator.SlavePath());
    port.Timeouts.SetReadTotalConstant(20000);
    port.CancelTransfers(); // while closed, as a search may cancel a port still opening
    EXPECT_TRUE(port.TransfersCancelled());
    port.Open();
    const auto start = Clock::now();
    // A cancelled write returns 0 at once and, as checked below, puts no byte on the line.
    EXPECT_EQ(port.WriteStr("I"), 0);
    std::string text;
    // Reads stay cancelled too; the second read shows that one read does not use up the cancel.
    EXPECT_EQ(port.ReadStr(text, 32), 0);
    EXPECT_EQ(port.ReadStr(text, 32), 0);
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(simulator.Received(), "") << "a cancelled write sent bytes";
    port.Close();
    port.Open(); // reopening does not end the cancel
    EXPECT_EQ(port.WriteStr("I"), 0);

    // Only ResetCancel ends the cancel; afterwards the same port writes and gets the full 32-byte
    // answer.
    port.ResetCancel();
    EXPECT_FALSE(port.TransfersCancelled());
    EXPECT_EQ(port.WriteStr("I"), 1);
    EXPECT_EQ(port.ReadStr(text, 32), 32);
    port.Close();
}
